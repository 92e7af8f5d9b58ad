#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/NodeRef.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

struct Planet;
namespace kv {
class Node;
class ScrollView;
}  // namespace kv

// The store: tab panels of premium goods bought with the player's credits. Every purchase but
// credits goes through a confirmation of the message dialog (whose "OK" comes back here through
// the dialog's hooks) and then one form call; ozone and resource packages first ask for a planet
// in the planet chooser, whose rows are named after their planet ("ChooserPlanet_123"). The store
// reads no purchase reply: the request layer tells the player the outcome. Info buttons show
// fixed descriptions in the info box.
class Storeview_Parent : public kv::Behaviour, public kv::SingleInstance<Storeview_Parent> {
public:
    enum class type { ozone = 0, resource = 1 };

    static constexpr float kFirstChooserPos = 550;
    static constexpr float kChooserStep = 200;
    static constexpr const char* kChooserTemplate = "Prefabs/PlanetChooserRow";
    static constexpr const char* kConfirmPremium1 = textId("Are you sure you want 10 days of premium?");
    static constexpr const char* kConfirmPremium2 = textId("Are you sure you want 30 days of premium?");
    static constexpr const char* kConfirmProtection = textId("Are you sure you want protection for 3 days?");
    static constexpr const char* kConfirmVacation = textId("Are you sure you want Vacation for 7 days?");
    static constexpr const char* kConfirmResource1 = textId("Are you sure you want this resource package?");
    static constexpr const char* kConfirmOzone = textId("Confirm Ozone purchase?");
    static constexpr const char* kConfirmResource = textId("Confirm resource purchase?");

    void onCreate() override;
    void onShow() override;
    void onDestroy() override;

    type packageType = type::ozone;
    int packageID = 0;
    std::string chosenPID;
    kv::Node* storePanel = nullptr;
    kv::Node* messageView = nullptr;
    std::vector<kv::Node*> storePanels;
    kv::Node* planetChooserPanel = nullptr;
    std::string planetChooserThing = kChooserTemplate;
    kv::Node* planetChooseListContent = nullptr;
    std::vector<kv::NodeRef> planetList;
    float ySpawn = kFirstChooserPos;

    void openPanel(int panel);
    void setStorePanel(bool set);
    void infoOnPackage(int num);
    void infoOnProtection();
    void infoOnResource(int num);
    void showHelp(const std::string& s);
    void confirmPackage(int num);
    void confirmProtection();
    void confirmVacation();
    void confirmResource(int num);
    void selectOzone(int num);
    void selectResource(int num);
    void selectPlanetForPackage(const std::string& planetID);
    void buyOzone(int num);
    void buyResource(int num);
    void buyPackage(int num);
    void buyProtection();
    void buyVacation();
    void confirmedOzone();
    void confiremedResource();
    void showProtection();
    void buyCredits(int num);
    void planetChooerPanelSet(bool set);
    static void buyPackageFeedback(const kv::JsonValue& reply);

    // The info texts.
    static std::string packageInfo(int num);
    static std::string protectionInfo();
    static std::string resourceInfo(int num);
    // What a chooser row says about its planet.
    static std::string planetInfoFor(const Planet& planet);

private:
    void wireControls();
    void takeDialogHooks();
    void confirm(const char* text, const char* type);
    void closeStore();
    void fillChooser();
    static void beep();

    kv::ScrollView* m_chooserScroll = nullptr;
};
