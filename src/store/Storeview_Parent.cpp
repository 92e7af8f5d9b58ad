/*
 * Turns taps in the store into purchase requests. Premium, protection and vacation go from confirm
 * to the message dialog, whose OK returns through the hooks set in takeDialogHooks and sends the
 * request. Ozone and resource goods first store packageType and packageID, then open the planet
 * chooser; selectPlanetForPackage adds chosenPID and asks for confirmation, and the request is
 * built from those fields after OK. They must therefore be set in that order and stay unchanged
 * until the dialog is answered. Requests are sent only while a Session exists.
 */
#include "store/Storeview_Parent.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/RowName.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"
#include "store/DataObject_PlanetResource.h"
#include "ui/DynamicViewController.h"
#include "ui/Generic_TextChange.h"

namespace {

// The tab panels, in the order openPanel counts them.
constexpr const char* kPanels[] = {"PremiumPanel", "ProtectionPanel", "OzonePanel", "ResourcesPanel", "CreditsPanel"};
// Runs parallel to kPanels: wireControls links tab k to panel k, so a new tab needs its panel at
// the same index.
constexpr const char* kTabs[] = {"PremiumTab", "ProtectionTab", "OzoneTab", "ResourcesTab", "CreditsTab"};

// The store's help texts, each a text ID.
// text-ids: begin
constexpr const char* kPremiumAdvantages =
    "*You get 2 additional building queue slots\n"
    "*You get 2 additional science queue slots\n"
    "*You can save 5 additional Battle reports\n"
    "*You get 2 additional ships upgrade queue slots\n"
    "*You can perform 1 additional Space Adventure per 24 hours\n"
    "*You can buy 5000 more population per day at the Auction\n";
// The protection text is kept in three pieces because packageInfo(3) joins them directly, while
// protectionInfo puts blank lines and a further sentence between them. Each piece is translated on
// its own.
constexpr const char* kProtectionHours =
    "You can protect your planets from hostile attacks for 72 hours. Note that you cannot attack active players too "
    "while the mode is active.";
constexpr const char* kProtectionPrice =
    "The first mode is free and the price of each subsequent one will become bigger until it reaches the maximum of "
    "300 credits.";
constexpr const char* kProtectionLimit =
    "Remember that you can use this mode 1 time(s) in a month and at least 48 hours after the last protection mode "
    "has ended.";
// text-ids: end

}  // namespace

void Storeview_Parent::onCreate()
{
    claimInstance(this);
    storePanel = require("storePanel");
    messageView = require("messageView");
    // openPanel finds panels by index, so the list has to start empty and follow the order of
    // kPanels.
    storePanels.clear();
    for (const char* panel : kPanels) storePanels.push_back(require(panel));
    planetChooserPanel = require("planetChooserPanel");
    planetChooseListContent = require("planetChooseListContent");
    m_chooserScroll = require<kv::ScrollView>("PlanetChooserScroll");
    planetChooserThing = param("planetChooserThing", planetChooserThing);
    wireControls();
    takeDialogHooks();
    // Hides the whole store when the planet rows are dropped. Chooser rows stay in planetList
    // until the chooser is next opened, which replaces them.
    if (GameManager::instance) keep(GameManager::instance->onDropPlanetRows.add([this] { node().setActive(false); }));
}

void Storeview_Parent::onDestroy() { releaseInstance(); }

void Storeview_Parent::wireControls()
{
    // k is captured by value, since the loop variable is gone by the time a tab is tapped.
    for (int k = 0; k < static_cast<int>(std::size(kTabs)); ++k) wire(kTabs[k], [this, k] { openPanel(k); });
    wire("Premium_1_Buy", [this] { confirmPackage(1); });
    wire("Premium_1_Info", [this] { infoOnPackage(1); });
    wire("Premium_2_Buy", [this] { confirmPackage(2); });
    wire("Premium_2_Info", [this] { infoOnPackage(2); });
    wire("Protection_Buy", [this] { confirmProtection(); });
    wire("Protection_Info", [this] { infoOnProtection(); });
    wire("Vacation_Buy", [this] { confirmVacation(); });
    for (int k = 1; k <= 3; ++k) wire("Ozone_" + std::to_string(k) + "_Buy", [this, k] { selectOzone(k); });
    wire("Resource_1_Buy", [this] { selectResource(1); });
    wire("Resource_1_Info", [this] { infoOnResource(1); });
    // 4 is only a text number of packageInfo; confirmPackage knows just 1 and 2.
    wire("ResourceIncome_Info", [this] { infoOnPackage(4); });
    for (int k = 1; k <= 3; ++k) wire("Credits_" + std::to_string(k) + "_Buy", [this, k] { buyCredits(k); });
    wire("showStoreInfo", [this] {
        beep();
        setStorePanel(false);
    });
    wire("backToStore", [this] {
        beep();
        setStorePanel(true);
    });
    wire("closePlanetChooser", [this] {
        beep();
        planetChooerPanelSet(false);
    });
    wire("closeStore", [this] { closeStore(); });
}

// The dialog's confirmations of the store's goods buy through these.
void Storeview_Parent::takeDialogHooks()
{
    // Looked up once, from onCreate: a dialog that appears later gets no hooks from this store.
    GameManager* shell = GameManager::instance;
    auto* dialog = shell && shell->dynamicView ? shell->dynamicView->behaviour<DynamicViewController>() : nullptr;
    if (!dialog) {
        spdlog::error("The store finds no message dialog: its confirmations will buy nothing");
        return;
    }
    // The dialog keeps these callbacks beyond this call and they capture this, so each is wrapped
    // in whileAlive.
    dialog->hooks.buyProtection = whileAlive([this] { buyProtection(); });
    dialog->hooks.buyVacation = whileAlive([this] { buyVacation(); });
    dialog->hooks.buyPackage = whileAlive([this](int package) { buyPackage(package); });
    dialog->hooks.buyResource = whileAlive([this](int package) { buyResource(package); });
    dialog->hooks.confirmedOzone = whileAlive([this] { confirmedOzone(); });
    dialog->hooks.confiremedResource = whileAlive([this] { confiremedResource(); });
}

void Storeview_Parent::onShow()
{
    if (auto session = Session::current())
        session->network.showOzone(session->token, session->network.gameId, session->network.server,
                                   buyPackageFeedback);
}

void Storeview_Parent::beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

void Storeview_Parent::closeStore()
{
    beep();
    node().setActive(false);
}

// Shows the panel at this index and hides the others. A number outside the list, such as -1 or 5,
// hides all five; k is cast to int so that the comparison with a negative number stays signed.
void Storeview_Parent::openPanel(int panel)
{
    beep();
    for (std::size_t k = 0; k < storePanels.size(); ++k) storePanels[k]->setActive(static_cast<int>(k) == panel);
}

// The store page and the message view swap places: exactly one of them is switched on.
void Storeview_Parent::setStorePanel(bool set)
{
    storePanel->setActive(set);
    messageView->setActive(!set);
}

void Storeview_Parent::showHelp(const std::string& s)
{
    GameManager* shell = GameManager::instance;
    if (!shell || !shell->dynamicBoxBoxView) return;
    shell->dynamicBoxBoxView->setActive(true);
    if (auto* text = shell->dynamicBoxBoxView->behaviour<Generic_TextChange>())
        text->changeText(s);
    else
        spdlog::error("The info box has no Generic_TextChange");
}

// Premium packages 1 and 2 differ only in their heading and share one translated list of
// advantages. Numbers 3 and 4 describe protection and the income boost.
std::string Storeview_Parent::packageInfo(int num)
{
    if (num == 1) return tr("ADDS 10 DAYS OF THE FOLLOWING ADVANTAGES\n\n") + tr(kPremiumAdvantages);
    if (num == 2) return tr("ADDS 30 DAYS OF THE FOLLOWING ADVANTAGES\n\n") + tr(kPremiumAdvantages);
    if (num == 3) return tr(kProtectionHours) + tr(kProtectionPrice) + tr(kProtectionLimit);
    if (num == 4) return tr("10X Your hourly resource production.");
    return "";
}

std::string Storeview_Parent::protectionInfo()
{
    return tr(kProtectionHours) + "\n\n" + tr(kProtectionPrice) + tr(" You have used this option 1 times so far.\n\n") +
           tr(kProtectionLimit);
}

std::string Storeview_Parent::resourceInfo(int num)
{
    if (num != 1) return "";
    return tr(
        "PRICE: 45 CREDITS & 8 STARS\n\n"
        "*Resource Income: 10x\n"
        "*Metal: 3347870\n"
        "*Crystal: 2022570\n"
        "*Gas: 1347570\n");
}

void Storeview_Parent::infoOnPackage(int num) { showHelp(packageInfo(num)); }

void Storeview_Parent::infoOnProtection() { showHelp(protectionInfo()); }

void Storeview_Parent::infoOnResource(int num) { showHelp(resourceInfo(num)); }

// The common way into the dialog. The text goes over as an untranslated text ID, and type names
// the confirmation being asked for. Without a GameManager nothing opens, so nothing is bought.
void Storeview_Parent::confirm(const char* text, const char* type)
{
    if (GameManager::instance) GameManager::instance->EnableDynamicViewForObject(text, type, &node());
}

void Storeview_Parent::confirmPackage(int num)
{
    beep();
    if (num == 1) confirm(kConfirmPremium1, "confirmPremium1");
    if (num == 2) confirm(kConfirmPremium2, "confirmPremium2");
}

void Storeview_Parent::confirmProtection()
{
    beep();
    confirm(kConfirmProtection, "confirmProtection");
}

void Storeview_Parent::confirmVacation()
{
    beep();
    confirm(kConfirmVacation, "confirmVacation");
}

void Storeview_Parent::confirmResource(int num)
{
    beep();
    if (num == 1) confirm(kConfirmResource1, "confirmResource1");
}

// Type and number have to be stored before the chooser opens, because a tapped row hands over only
// its planet's id. Nothing is sent yet.
void Storeview_Parent::selectOzone(int num)
{
    packageType = type::ozone;
    packageID = num;
    planetChooerPanelSet(true);
}

void Storeview_Parent::selectResource(int num)
{
    packageType = type::resource;
    packageID = num;
    planetChooerPanelSet(true);
}

// Keeps the planet for the request that follows the OK. For example, ozone package 2 and planet
// "123" leave packageID 2 and chosenPID "123"; buyOzone asks, and confirmedOzone then sends "2"
// and "123".
void Storeview_Parent::selectPlanetForPackage(const std::string& planetID)
{
    chosenPID = planetID;
    if (packageType == type::resource)
        buyResource(packageID);
    else
        buyOzone(packageID);
}

// Only asks, despite its name; confirmedOzone sends the request. The argument is ignored because
// packageID already holds the number.
void Storeview_Parent::buyOzone(int)
{
    beep();
    confirm(kConfirmOzone, "confirmOzone");
}

void Storeview_Parent::buyResource(int)
{
    beep();
    confirm(kConfirmResource, "confirmResource");
}

// Reached through the dialog's hook, after the confirmation, so it sends at once. Without a
// session it only beeps.
void Storeview_Parent::buyPackage(int num)
{
    beep();
    if (auto s = Session::current())
        s->network.buyPackage(s->token, s->network.gameId, s->network.server, std::to_string(num), buyPackageFeedback);
}

void Storeview_Parent::buyProtection()
{
    beep();
    if (auto s = Session::current())
        s->network.buyProtection(s->token, s->network.gameId, s->network.server, buyPackageFeedback);
}

void Storeview_Parent::buyVacation()
{
    beep();
    if (auto s = Session::current())
        s->network.buyVacation(s->token, s->network.gameId, s->network.server, buyPackageFeedback);
}

// Reads packageID and chosenPID at the moment of the OK, not when the dialog opened: a selection
// made in between would change what is bought.
void Storeview_Parent::confirmedOzone()
{
    spdlog::info("PackageID {}", packageID);
    if (auto s = Session::current())
        s->network.buyOzone(s->token, s->network.gameId, s->network.server, std::to_string(packageID), chosenPID,
                            buyPackageFeedback);
}

void Storeview_Parent::confiremedResource()
{
    if (auto s = Session::current())
        s->network.buyResource(s->token, s->network.gameId, s->network.server, std::to_string(packageID), chosenPID,
                               buyPackageFeedback);
}

void Storeview_Parent::showProtection()
{
    if (auto s = Session::current())
        s->network.showProtection(s->token, s->network.gameId, s->network.server, buyPackageFeedback);
}

void Storeview_Parent::buyCredits(int num)
{
    beep();
    auto s = Session::current();
    // The request carries the player's name besides the session's data, so both must be there
    // before anything is sent.
    if (!s || !PlayerManager::instance) return;
    s->network.buyCredits(s->token, s->network.gameId, s->network.server, std::to_string(num),
                          s->network.config().purchaseToken, PlayerManager::instance->PlayerName, buyPackageFeedback);
}

// Static and without store state, so a reply that arrives after the store is destroyed can still
// be handled without whileAlive.
void Storeview_Parent::buyPackageFeedback(const kv::JsonValue& reply) { spdlog::info("Store: {}", reply.dump()); }

// Opening rebuilds the rows from the current planets, so amounts and ozone states are as fresh as
// PlayerManager's list. Closing only hides the panel and keeps the rows.
void Storeview_Parent::planetChooerPanelSet(bool set)
{
    planetChooserPanel->setActive(set);
    if (!set) return;
    for (const kv::NodeRef& row : planetList) scene().destroy(row.get());
    planetList.clear();
    // Without this reset the new rows would start below the place where the previous ones ended.
    ySpawn = kFirstChooserPos;
    fillChooser();
}

void Storeview_Parent::fillChooser()
{
    if (!PlayerManager::instance) return;
    for (const Planet& planet : PlayerManager::instance->planets) {
        kv::Node* row = scene().instantiate(planetChooserThing, *planetChooseListContent);
        // Every row uses the same template, so the first failure ends the filling; the height and
        // scroll position are then left as they were.
        if (!row) return;
        row->setName(RowName::of("ChooserPlanet", planet.id));
        row->setAnchoredPosition({0, ySpawn});
        // Rows run downwards: the first sits at 550, the second at 350, the third at 150.
        ySpawn -= kChooserStep;
        if (auto* resource = row->behaviour<DataObject_PlanetResource>()) {
            resource->planetID = planet.id;
            resource->planetInfo->setText(planetInfoFor(planet));
        }
        // Added even when the row lacks its DataObject_PlanetResource, so that the next opening
        // removes it too.
        planetList.emplace_back(row);
    }
    // The height is fitted once all rows are in place, and the scroll position is set against that
    // final height.
    m_chooserScroll->fitContentHeight();
    m_chooserScroll->setVerticalPosition(1);
}

std::string Storeview_Parent::planetInfoFor(const Planet& planet)
{
    std::string text = tr("Planet: ") + planet.name + "\n" + tr("Metal: ") + std::to_string(planet.metal) + "\n" +
                       tr("Mineral: ") + std::to_string(planet.crystal) + "\n" + tr("Gas: ") +
                       std::to_string(planet.gas) + "\n";
    // The problem outranks the warning: a planet with both flags set shows only the problem line.
    if (planet.ozoneProblem)
        text += tr("There is an ozone problem.");
    else if (planet.ozoneWarning)
        text += tr("There is an ozone warning.");
    else
        text += tr("Ozone is good.");
    return text;
}
