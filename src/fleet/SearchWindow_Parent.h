#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fleet/GalaxyReplies.h"
#include "fleet/MissionModel.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/LatestReply.h"
#include "shell/LanguageManager.h"

namespace kv {
class Image;
class InputField;
class ScrollView;
class Text;
}  // namespace kv

// The galaxy search: one solar system at a time, its sun and 24 positions; stepping through
// systems and galaxies or typing them; the information on a position with the missions that fit
// it, which start the wizard with mission and target set.
class SearchWindow_Parent : public kv::Behaviour {
public:
    static constexpr int kPositions = GalaxyReplies::kPositions;
    static constexpr int kLastSystem = 99;
    static constexpr const char* kInfoError = textId("There was an error in retrieving the data.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void update(double dt) override;

    int currentUniverse = 1;
    int currentSystem = 1;
    std::string infoC1, infoC2, infoC3;
    MissionType ChosenMission = attack;
    GalaxyObject objectType = empty;
    kv::JsonValue planetSearchResult;
    kv::Node* searchWindow = nullptr;
    kv::Node* mapWindow = nullptr;
    kv::Node* coordWindow = nullptr;
    kv::Node* infoWindow = nullptr;
    kv::InputField* c1 = nullptr;
    kv::InputField* c2 = nullptr;
    kv::Image* sun = nullptr;
    std::vector<kv::Image*> systemObjects;
    kv::Node* solarSystem = nullptr;
    kv::ScrollView* scroll = nullptr;
    kv::Text* currentSystemText = nullptr;
    kv::Text* currentUniverseText = nullptr;
    kv::Text* infoText = nullptr;
    kv::Node* MissionButtonOne = nullptr;
    kv::Node* MissionButtonTwo = nullptr;
    kv::Node* missionButtonThree = nullptr;
    kv::Node* missionButtonFour = nullptr;
    kv::Node* moreMissionsButton = nullptr;
    kv::Node* firstMissionPanel = nullptr;
    kv::Node* secondMissionPanel = nullptr;
    kv::Node* missionPanelParent = nullptr;
    kv::Node* missionOptions = nullptr;
    kv::Node* planetView = nullptr;

    void openWindow();
    void closeWindow();
    void openSpecificCoords();
    void closeSpecificCoords();
    void doSearch();
    void changeSystem(int x);
    void changeUniverse(int x);
    void setSystem(int x) { currentSystem = x; }
    void getObjectInfo(int x);
    void closeObjectInfo();
    void setFirstMissionPanel(bool set);
    void setSecondMissionPanel(bool set);
    void doMission(int missionNumber);
    void doFirstMission();
    void doSecondMission();
    void saveCoords();
    void startAtHome();
    void openMissionOptionPanels();

    // Replies. Each request carries the number it was sent with; a reply to anything but the
    // latest request of its kind is dropped, so a late system never draws over a newer one.
    void searchCall(unsigned request, const kv::JsonValue& response);
    // The number the latest system request went out with.
    unsigned systemRequest() const { return m_systemRequest.current(); }
    void UniverseCheck(unsigned request, const kv::JsonValue& response);
    void objectInfoCallback(unsigned request, const kv::JsonValue& response);
    void otherObjectCallback(unsigned request, const kv::JsonValue& response);
    void tryNewUniverse(int x);
    void zoomControls();

    // The next system when stepping by x from `system`: 1 outside 1..99.
    static int steppedSystem(int system, int x);
    // The information box's texts of a player planet and of an asteroid or renegade base: the
    // reply's values after captions in the current language.
    static std::string playerText(const GalaxyReplies::Player& player);
    static std::string objectText(const GalaxyReplies::Object& object);

private:
    void fetchSystem(const std::string& galaxy, const std::string& solar);
    void fetchShown();
    void clearPositions();
    void drawSystem(const kv::JsonValue& response);
    void backToLastDrawn();
    void showMissionButton(kv::Node* button, const std::string& caption);
    // The position holds `object`: its first mission buttons and "more" when it has more.
    void offerMissions(GalaxyObject object);
    void hideMissionButtons();
    void setNumbers();
    kv::LatestReply m_systemRequest;
    kv::LatestReply m_infoRequest;
    int m_drawnUniverse = 0;
    int m_drawnSystem = 0;
};
