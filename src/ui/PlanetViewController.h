#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"
#include "shell/Planet.h"

namespace kv {
class Image;
class Node;
class Text;
}  // namespace kv

// The chosen planet (PlayerManager.planets[GameManager.chosenPlanetID]): picture, name and
// coordinates, resources with their fill bars, the player's credits, stars and capsules, and the
// buttons to its economy lists, the attack view, the galaxy search and fleet activity. Refreshes
// every 10 seconds while shown. A chosen index the list no longer holds sends the player back to
// the game view with a notice; nothing reads past the list.
class PlanetViewController : public kv::Behaviour, public kv::SingleInstance<PlanetViewController> {
public:
    static constexpr double kRefreshSeconds = 10;
    static constexpr const char* kOzoneMessage = textId("Insufficient Ozone. Please purchase more Ozone.");
    static constexpr const char* kPlanetGoneMessage = textId("This planet is no longer in your list.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    kv::Image* PlanetNameContainer = nullptr;
    kv::Text* PlanetName = nullptr;
    kv::Image* PlanetImage = nullptr;
    kv::Text* MetalAmount = nullptr;
    kv::Text* MineralsAmount = nullptr;
    kv::Text* GasAmount = nullptr;
    kv::Text* EnergyAmount = nullptr;
    kv::Text* ScrapAmount = nullptr;
    kv::Text* HangarAmount = nullptr;
    kv::Text* CreditsAmount = nullptr;
    kv::Text* StarsAmount = nullptr;
    kv::Text* CapsulesAmount = nullptr;
    kv::Node* searchFunction = nullptr;
    kv::Node* fleetActivityFunction = nullptr;
    kv::Node* searchIcon = nullptr;
    kv::Node* fleetActivityIcon = nullptr;
    std::string bg = "images/ui/planet_row_bg";
    std::string teamBg = "images/ui/planet_row_team_bg";
    Planet currentPlanet;

    void GetPlanetsInfo();
    void OnPlanetsInfo(const kv::JsonValue& response);
    void OnAttackInfo(const kv::JsonValue& response);
    void OnCapsulesInfo(const kv::JsonValue& response);

    void OnPlanetClicked();
    void OnAttackClicked();
    void OnBuildingsClicked();
    void OnResearchesClicked();
    void OnUpgradesClicked();
    void OnShipsClicked();
    void OnDefencesClicked();
    void NavigateToActionView();

    void SetUpPlanet();
    void SetResources();
    void SetAccountResources();
    void SetBg();

    // Whether the view shows a planet of the list (false after the list lost the chosen one).
    bool hasPlanet() const { return m_hasPlanet; }

private:
    void wireButtons();
    void openSearch();
    void openFleetActivity();
    // False (with the message shown) when the planet lacks ozone.
    bool ozoneAllows();
    void openActionList(const char* actionType, int numBuyOptions);
    bool takeChosenPlanet();
    void leaveForMissingPlanet();
    void showEntryControls(bool on);
    void setName();
    // A fill bar inside its frame (the fill's parent), as a share of the frame's width.
    static void setBar(kv::Node* fill, double fraction);

    kv::Node* m_metalBar = nullptr;
    kv::Node* m_mineralsBar = nullptr;
    kv::Node* m_gasBar = nullptr;
    kv::Node* m_populationBar = nullptr;
    // Fleet activity has no shell field: the planet view finds it by its name.
    kv::Node* m_fleetActivity = nullptr;

    bool m_hasPlanet = false;
    kv::Scheduler::Id m_refresh = 0;
};
