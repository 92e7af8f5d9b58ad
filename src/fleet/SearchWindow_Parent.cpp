/*
 * Shows one solar system at a time and turns a tapped position into missions. Stepping, typing or
 * opening at home sets currentUniverse and currentSystem and sends a request; a reply with a sun
 * is drawn and remembered as the last drawn place, and one without a sun leads to the next galaxy
 * or back to that place. A tap looks for another player's planet, then a scrap object, then one of
 * the player's own planets, and objectType decides the buttons offered. Choosing a button hands
 * the mission and target to ShipMissionChooserPanel. System and info requests are numbered
 * separately, so neither makes the other's reply stale.
 */
#include "fleet/SearchWindow_Parent.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "api/FleetForm.h"
#include "api/NetworkManager.h"
#include "fleet/GalaxyMissions.h"
#include "fleet/GalaxyReplies.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/InputState.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/PlanetText.h"

namespace {

// Alpha 0 hides a position's picture while its node stays active.
constexpr kv::Color kClear{0, 0, 0, 0};
constexpr kv::Color kOpaque{1, 1, 1, 1};

// Does nothing while the shell or its spinner is absent. It also runs when the view is hidden, so
// that a spinner still showing for a pending request does not outlast the view.
void hideSpinner()
{
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(false);
}

}  // namespace

// Looks up the nodes and wires the buttons once; the other methods use these pointers without null
// checks, so they rely on this having run.
void SearchWindow_Parent::onCreate()
{
    searchWindow = require("searchViewWindow");
    mapWindow = require("mapWindow");
    coordWindow = require("coordWindow");
    infoWindow = require("infoWindow");
    c1 = require<kv::InputField>("searchGalaxyInput");
    c2 = require<kv::InputField>("searchSystemInput");
    sun = require<kv::Image>("Sun");
    solarSystem = require("solarSystem");
    scroll = require<kv::ScrollView>("mapScroll");
    currentSystemText = require<kv::Text>("currentSystemText");
    currentUniverseText = require<kv::Text>("currentUniverseText");
    infoText = require<kv::Text>("infoText");
    MissionButtonOne = require("GalaxyMission_1");
    MissionButtonTwo = require("GalaxyMission_2");
    missionButtonThree = require("GalaxyMission_3");
    missionButtonFour = require("GalaxyMission_4");
    moreMissionsButton = require("moreMissionsButton");
    firstMissionPanel = require("firstMissionPanel");
    secondMissionPanel = require("secondMissionPanel");
    missionPanelParent = requireInScene("attackView");
    missionOptions = requireInScene("missionOptions");
    planetView = requireInScene("planetView");
    // Positions count from 1 but systemObjects from 0, so position 1 is systemObjects[0] and
    // position 24 is systemObjects[23]. The handler captures p by value because it runs long after
    // the loop variable is gone.
    for (int p = 1; p <= kPositions; ++p) {
        std::string name = "Position_" + std::to_string(p);
        systemObjects.push_back(require<kv::Image>(name + "Picture"));
        wire(name, [this, p] { getObjectInfo(p); });
    }
    wire("previousSystem", [this] { changeSystem(-1); });
    wire("nextSystem", [this] { changeSystem(1); });
    wire("previousGalaxy", [this] { changeUniverse(-1); });
    wire("nextGalaxy", [this] { changeUniverse(1); });
    wire("openSpecificCoords", [this] { openSpecificCoords(); });
    wire("closeSpecificCoords", [this] { closeSpecificCoords(); });
    wire("doSearch", [this] { doSearch(); });
    wire("closeObjectInfo", [this] { closeObjectInfo(); });
    wire("moreMissionsButton", [this] { setSecondMissionPanel(true); });
    wire("lessMissionsButton", [this] { setFirstMissionPanel(true); });
    for (int m = 1; m <= 4; ++m) wire("GalaxyMission_" + std::to_string(m), [this, m] { doMission(m); });
    wire("searchBack", [this] { closeWindow(); });
}

void SearchWindow_Parent::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    openWindow();
}

void SearchWindow_Parent::onHide() { hideSpinner(); }

void SearchWindow_Parent::update(double) { zoomControls(); }

void SearchWindow_Parent::openWindow()
{
    SoundManager::playBeep();
    searchWindow->setActive(true);
    infoWindow->setActive(false);
    startAtHome();
    coordWindow->setActive(false);
    mapWindow->setActive(true);
}

// Opening only showed this view over the current one; closing hides it and leaves the current
// view as it was.
void SearchWindow_Parent::closeWindow()
{
    SoundManager::playBeep();
    searchWindow->setActive(false);
    node().setActive(false);
}

// Moves to the chosen planet's galaxy (coordinate 0) and system (coordinate 1). Without a valid
// chosen planet the numbers stay as they were, so the view reopens where it last stood.
void SearchWindow_Parent::startAtHome()
{
    const PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    if (player && shell && shell->chosenPlanetID >= 0 &&
        static_cast<std::size_t>(shell->chosenPlanetID) < player->planets.size()) {
        const Planet& home = player->planets[shell->chosenPlanetID];
        currentSystem = static_cast<int>(home.coordinates[1]);
        currentUniverse = static_cast<int>(home.coordinates[0]);
    }
    spdlog::info("{} is the current system.", currentSystem);
    // A step of 0 keeps a system within 1..99 and is used here to update the label and send the
    // request.
    changeSystem(0);
}

// The sum is taken in 64 bits so that a large step cannot overflow int. Leaving the range at
// either end gives 1: 99 + 1 = 100 becomes 1, and 1 - 1 = 0 becomes 1 as well.
int SearchWindow_Parent::steppedSystem(int system, int x)
{
    long long next = static_cast<long long>(system) + x;
    return next >= 1 && next <= kLastSystem ? static_cast<int>(next) : 1;
}

void SearchWindow_Parent::setNumbers()
{
    currentSystemText->setText(std::to_string(currentSystem));
    currentUniverseText->setText(std::to_string(currentUniverse));
}

// Stays in the current galaxy, even past system 99. The move to the next galaxy comes from
// searchCall, when the system asked for turns out to have no sun.
void SearchWindow_Parent::changeSystem(int x)
{
    SoundManager::playBeep();
    currentSystem = steppedSystem(currentSystem, x);
    currentSystemText->setText(std::to_string(currentSystem));
    fetchShown();
}

// Keeps the system number, so from 3:40 a step of 1 asks for 4:40. There is no upper limit here:
// if 4:40 has no sun, searchCall returns to the last drawn place. Below galaxy 2 a step back ends
// before any request is sent.
void SearchWindow_Parent::changeUniverse(int x)
{
    SoundManager::playBeep();
    if (x < 0 && currentUniverse < 2) return;
    currentUniverse += x;
    fetchShown();
    currentUniverseText->setText(std::to_string(currentUniverse));
}

void SearchWindow_Parent::fetchShown() { fetchSystem(std::to_string(currentUniverse), std::to_string(currentSystem)); }

// Blanks the positions first, so the old system's pictures are not seen under the new numbers
// while the reply is on its way.
void SearchWindow_Parent::fetchSystem(const std::string& galaxy, const std::string& solar)
{
    clearPositions();
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    // Taking a new number makes the replies to earlier system requests stale, including a pending
    // check for the next galaxy.
    kv::LatestReply::Ticket request = m_systemRequest.next();
    network->GalaxyFetchPlanets(
        PlayerManager::token(), network->gameId, network->server, galaxy, solar,
        whileAlive([this, request](const kv::JsonValue& response) { searchCall(request, response); }));
}

void SearchWindow_Parent::clearPositions()
{
    for (kv::Image* image : systemObjects) image->setColor(kClear);
}

void SearchWindow_Parent::openSpecificCoords()
{
    SoundManager::playBeep();
    coordWindow->setActive(true);
    mapWindow->setActive(false);
}

void SearchWindow_Parent::closeSpecificCoords()
{
    SoundManager::playBeep();
    coordWindow->setActive(false);
    mapWindow->setActive(true);
}

// Both fields must hold whole numbers, otherwise nothing changes and nothing is sent. The labels
// and the coordinate window are left alone here; drawSystem updates them once a system with a sun
// arrives.
void SearchWindow_Parent::doSearch()
{
    if (SoundManager::instance) SoundManager::instance->comm();
    auto galaxy = FleetForm::wholeNumber(c1->text());
    auto system = FleetForm::wholeNumber(c2->text());
    if (!galaxy || !system) return;
    currentUniverse = static_cast<int>(*galaxy);
    currentSystem = static_cast<int>(*system);
    fetchSystem(c1->text(), c2->text());
}

// Decides what a system reply means by whether it has a sun. Example: 3:40 is drawn and the player
// steps to 3:41. If that has no sun, the galaxy is still the drawn one and the system is above 1,
// so 4:1 is tried. Had the player gone from 3:40 to a sunless 4:40, the galaxy would differ from
// the drawn one and the view would return to 3:40.
void SearchWindow_Parent::searchCall(unsigned request, const kv::JsonValue& response)
{
    if (!m_systemRequest.isLatest(request)) return;
    spdlog::info("{}", response.dump());
    if (GalaxyReplies::hasSun(response)) {
        drawSystem(response);
        return;
    }
    // A galaxy never drawn whose system is missing: the galaxy is not there. Stepping past the
    // last system of the drawn galaxy looks for the next galaxy; system 1 missing means the
    // galaxy is missing. Either way the search stops asking and shows what it drew last.
    if (m_drawnUniverse != 0 && currentUniverse != m_drawnUniverse)
        backToLastDrawn();
    else if (currentSystem > 1)
        tryNewUniverse(1);
    else
        backToLastDrawn();
}

// m_drawnUniverse is 0 until a first system has been drawn. In that case there is nothing to
// return to, so the labels just show the numbers asked for and no further request goes out.
void SearchWindow_Parent::backToLastDrawn()
{
    if (m_drawnUniverse == 0) {
        spdlog::info("No galaxy at {}:{} and none drawn before", currentUniverse, currentSystem);
        setNumbers();
        return;
    }
    spdlog::info("No galaxy at {}:{}; back to {}:{}", currentUniverse, currentSystem, m_drawnUniverse, m_drawnSystem);
    currentUniverse = m_drawnUniverse;
    currentSystem = m_drawnSystem;
    setNumbers();
    // The pictures were blanked when the failed request was sent, so the old system has to be
    // fetched again to be seen.
    fetchShown();
}

// Asks about galaxy currentUniverse + x without moving there yet. The request is numbered by the
// same counter as fetchSystem, so if the player steps elsewhere meanwhile, the answer is dropped
// and cannot pull the view away.
void SearchWindow_Parent::tryNewUniverse(int x)
{
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    kv::LatestReply::Ticket request = m_systemRequest.next();
    // The next galaxy is there when its first system is: asking for the system past the last one
    // again would never find a galaxy of the same size.
    network->GalaxyFetchPlanets(
        PlayerManager::token(), network->gameId, network->server, std::to_string(currentUniverse + x), "1",
        whileAlive([this, request](const kv::JsonValue& response) { UniverseCheck(request, response); }));
}

// Finishes what tryNewUniverse began. The move is fixed at one galaxy, which fits the step of 1
// that searchCall passes; another step there would need the same change here.
void SearchWindow_Parent::UniverseCheck(unsigned request, const kv::JsonValue& response)
{
    if (!m_systemRequest.isLatest(request)) return;
    spdlog::info("{}", response.dump());
    if (GalaxyReplies::hasSun(response)) {
        currentUniverse += 1;
        setSystem(1);
        spdlog::info("Changing Universe");
        setNumbers();
        // The check asked only whether system 1 exists, so it is requested once more through the
        // normal path, which draws it and records it as drawn.
        fetchShown();
    } else {
        // Undoes the step that ran past the end: with 3:41 and 4:1 both missing, this asks for
        // 3:40 again.
        changeSystem(-1);
        spdlog::info("Can't change universe.");
    }
}

// Runs for replies that have a sun. Besides the pictures it closes the coordinate window, so a
// typed search ends on the map.
void SearchWindow_Parent::drawSystem(const kv::JsonValue& response)
{
    GalaxyReplies::System system = GalaxyReplies::system(response);
    sun->setSprite(system.sun);
    planetSearchResult = response;
    coordWindow->setActive(false);
    mapWindow->setActive(true);
    setNumbers();
    // These two numbers are the place backToLastDrawn returns to, so they are set only here, after
    // a reply has proved that the system exists.
    m_drawnUniverse = currentUniverse;
    m_drawnSystem = currentSystem;
    for (int p = 1; p <= kPositions; ++p) {
        kv::Image& image = *systemObjects[p - 1];
        const GalaxyReplies::Picture& picture = system.positions[static_cast<std::size_t>(p - 1)];
        image.node().setScale(picture.halfSize ? kv::Vec3{0.5f, 0.5f, 1} : kv::Vec3{1, 1, 1});
        // An empty sprite name means that nothing is at the position. The image is then made
        // transparent and keeps its old sprite unseen, so the colour has to be set on each draw.
        image.setColor(picture.sprite.empty() ? kClear : kOpaque);
        if (!picture.sprite.empty()) image.setSprite(picture.sprite);
    }
}

// Runs each frame. Two fingers zoom the solar system; with any other number of touches the list
// scrolls.
void SearchWindow_Parent::zoomControls()
{
    const kv::InputState& input = platform().input;
    bool pinching = input.touchCount() == 2;
    // Vertical scrolling is off during a pinch, or the map would slide while it is being scaled.
    // It is set before the early return so that it comes back once a finger lifts.
    scroll->vertical = !pinching;
    if (!solarSystem->shown() || !pinching) return;
    const kv::Touch& a = input.touch(0);
    const kv::Touch& b = input.touch(1);
    auto distance = [](kv::Vec2 p, kv::Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
    // Subtracting this frame's movement gives where each finger was one frame ago.
    kv::Vec2 aBefore{a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y};
    kv::Vec2 bBefore{b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y};
    float d0 = distance(aBefore, bBefore);
    float d1 = distance(a.position, b.position);
    // Spreading the fingers enlarges: from 200 to 300 apart the change is (200 - 300) * -0.001 =
    // +0.1, so a scale of 1.0 becomes 1.1. The result is held between 0.7 and 2.0.
    float s = std::clamp(solarSystem->scale().x + (d0 - d1) * -0.001f, 0.7f, 2.0f);
    solarSystem->setScale({s, s, 1});
}

// Runs on each tap before the request goes out, because offerMissions turns on the first buttons
// it needs but does not turn off those left from an earlier object.
void SearchWindow_Parent::hideMissionButtons()
{
    for (kv::Node* button :
         {MissionButtonOne, MissionButtonTwo, missionButtonThree, missionButtonFour, moreMissionsButton})
        button->setActive(false);
    // Every tap starts from the first panel: nothing of an earlier object's second panel stays.
    firstMissionPanel->setActive(true);
    secondMissionPanel->setActive(false);
}

// A button without a text label is still shown, just without a new caption.
void SearchWindow_Parent::showMissionButton(kv::Node* button, const std::string& caption)
{
    button->setActive(true);
    if (kv::Node* label = button->findDescendant("Label"); label && label->text()) label->text()->setText(tr(caption));
}

// Opens the box at once with a waiting text, then starts the lookup. infoC3 holds the tapped
// position as text, since the replies are matched by text and the mission target is taken from it
// later.
void SearchWindow_Parent::getObjectInfo(int x)
{
    SoundManager::playBeep();
    infoWindow->setActive(true);
    hideMissionButtons();
    infoText->setText(tr("Getting info..."));
    infoC3 = std::to_string(x);
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    kv::LatestReply::Ticket request = m_infoRequest.next();
    network->GetOpponents(
        PlayerManager::token(), network->gameId, network->server,
        whileAlive([this, request](const kv::JsonValue& response) { objectInfoCallback(request, response); }), "999999",
        "0");
}

void SearchWindow_Parent::closeObjectInfo()
{
    SoundManager::playBeep();
    infoWindow->setActive(false);
}

// First stage of the lookup: is another player's planet at the position? If not, the scrap objects
// are asked for.
void SearchWindow_Parent::objectInfoCallback(unsigned request, const kv::JsonValue& response)
{
    if (!m_infoRequest.isLatest(request)) return;
    hideSpinner();
    infoC1 = c1->text();
    spdlog::info("Object info {} {} {}", infoC1, currentSystem, infoC3);
    // A "results" that is present but null is reported as an error. A missing "results" is a
    // normal answer and goes on below.
    if (response.has("results") && response["results"].isNull()) {
        if (GameManager::instance) GameManager::instance->EnableDynamicView(kInfoError, "oneButtonError");
        return;
    }
    std::string galaxy = std::to_string(currentUniverse), system = std::to_string(currentSystem);
    // No "results" (nobody else in the world): nothing matches, the position is looked up further.
    auto player =
        response.has("results") ? GalaxyReplies::playerAt(response["results"], galaxy, system, infoC3) : std::nullopt;
    if (player) {
        offerMissions(planetEnemy);
        infoText->setText(playerText(*player));
        return;
    }
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    // Passes on the number of the first request instead of taking a new one, so a newer tap makes
    // both stages stale together.
    network->GalaxyFetchScrap(
        PlayerManager::token(), network->gameId, network->server, galaxy, system,
        whileAlive([this, request](const kv::JsonValue& reply) { otherObjectCallback(request, reply); }));
}

// Second and last stage: an asteroid or renegade base first, then the player's own planets, and
// otherwise an empty position. An empty p means that nothing has matched so far.
void SearchWindow_Parent::otherObjectCallback(unsigned request, const kv::JsonValue& response)
{
    if (!m_infoRequest.isLatest(request)) return;
    std::string p;
    std::string galaxy = std::to_string(currentUniverse), system = std::to_string(currentSystem);
    auto object =
        response.has("results") ? GalaxyReplies::objectAt(response["results"], galaxy, system, infoC3) : std::nullopt;
    if (object && object->asteroid) {
        p = objectText(*object);
        offerMissions(asteroid);
    } else if (object) {
        // Only a renegade base is one: a scrap field lying at a position is no base.
        p = objectText(*object);
        offerMissions(renegade);
    }
    if (p.empty()) {
        spdlog::info("GETTING PLAYER PLANET INFO");
        if (const PlayerManager* player = PlayerManager::instance) {
            int from = GameManager::instance ? GameManager::instance->chosenPlanetID : -1;
            for (std::size_t k = 0; k < player->planets.size(); ++k) {
                const Planet& planet = player->planets[k];
                // Planet coordinates are numbers while the position is held as text, so each is
                // turned into its shortest text before comparing.
                if (PlanetText::shortest(planet.coordinates[0]) != galaxy ||
                    PlanetText::shortest(planet.coordinates[1]) != system ||
                    PlanetText::shortest(planet.coordinates[2]) != infoC3)
                    continue;
                p = tr("This is your planet.") + "\n" + tr("Name: ") + planet.name + "\n";
                p += tr("Population: ") + std::to_string(planet.pop) + "\n";
                p += tr("Gas: ") + std::to_string(planet.gas) + "\n";
                p += tr("Metal: ") + std::to_string(planet.metal) + "\n";
                p += tr("Crystal: ") + std::to_string(planet.crystal) + "\n";
                p += tr("Energy: ") + std::to_string(planet.energy) + "\n";
                p += tr("Ozone: ") + std::to_string(planet.ozone) + "\n";
                // Set here as well as in offerMissions, because the departure planet skips that
                // call and would otherwise keep the type of the object tapped before.
                objectType = planetPlayer;
                // The planet a fleet would leave from: no mission flies from it to itself.
                if (static_cast<int>(k) == from) continue;
                offerMissions(planetPlayer);
            }
        }
    }
    // The text stays blank for an empty position, which replaces the waiting text, while the
    // missions for an empty place are still offered.
    if (p.empty()) offerMissions(empty);
    infoText->setText(p);
}

// The two panels are shown in turn: false here brings up the second one, but without filling its
// buttons as setSecondMissionPanel does.
void SearchWindow_Parent::setFirstMissionPanel(bool set)
{
    SoundManager::playBeep();
    firstMissionPanel->setActive(set);
    secondMissionPanel->setActive(!set);
}

// Fills the further buttons from the offer for objectType, so offerMissions must have set that
// type for the tapped position.
void SearchWindow_Parent::setSecondMissionPanel(bool set)
{
    SoundManager::playBeep();
    secondMissionPanel->setActive(set);
    firstMissionPanel->setActive(!set);
    GalaxyMissions::Offer offer = GalaxyMissions::of(objectType);
    if (!set || !offer.hasMore()) return;
    kv::Node* buttons[] = {MissionButtonOne, MissionButtonTwo, missionButtonThree, missionButtonFour};
    // Starts at 1 because the first button was handled by offerMissions. With an offer of three
    // missions, indexes 1 and 2 get captions and index 3 is hidden.
    for (std::size_t i = 1; i < std::size(buttons); ++i) {
        if (i < offer.buttons.size())
            showMissionButton(buttons[i], offer.buttons[i].caption);
        else
            buttons[i]->setActive(false);
    }
}

// Relies on hideMissionButtons having cleared the earlier buttons. The number shown first must not
// exceed the four buttons or the length of the offer, as both are indexed by it.
void SearchWindow_Parent::offerMissions(GalaxyObject object)
{
    objectType = object;
    GalaxyMissions::Offer offer = GalaxyMissions::of(object);
    if (offer.buttons.empty()) return;
    // Preselects the first mission, which doMission keeps if the pressed number matches no
    // mission.
    ChosenMission = offer.buttons[0].mission;
    kv::Node* buttons[] = {MissionButtonOne, MissionButtonTwo, missionButtonThree, missionButtonFour};
    for (std::size_t i = 0; i < offer.shownFirst; ++i) showMissionButton(buttons[i], offer.buttons[i].caption);
    moreMissionsButton->setActive(offer.hasMore());
}

// Saves the target and switches to the mission view before the wizard is opened, then hides the
// search.
void SearchWindow_Parent::doMission(int missionNumber)
{
    SoundManager::playBeep();
    saveCoords();
    if (GameManager* shell = GameManager::instance) {
        planetView->setActive(false);
        shell->NavigateToView(missionPanelParent);
    }
    if (auto mission = GalaxyMissions::mission(objectType, missionNumber)) ChosenMission = *mission;
    spdlog::info("Doing mission of type {}", MissionModel::enumeratorName(ChosenMission));
    // These two missions do not open the wizard from here. For the others the chooser must know
    // the mission before openMissionOptionPanels, since the ship reply picks the wizard screen by
    // it.
    if (ChosenMission != spaceTrip && ChosenMission != sunSupport) {
        if (ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance)
            chooser->ChosenMission = ChosenMission;
        openMissionOptionPanels();
    }
    node().setActive(false);
}

void SearchWindow_Parent::saveCoords()
{
    SoundManager::playBeep();
    if (GameManager* shell = GameManager::instance) {
        shell->savedC1 = std::to_string(currentUniverse);
        shell->savedC2 = std::to_string(currentSystem);
        shell->savedC3 = infoC3;
    }
}

// Opens the wizard past its target screen, as the galaxy has already supplied the target.
void SearchWindow_Parent::openMissionOptionPanels()
{
    ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (!chooser) return;
    // Must be set before the ships are requested: OnShipsInfo checks it to jump to the right
    // screen, and clears it through jumpFromGalaxy.
    chooser->jumpToShip = true;
    chooser->getShipInfo();
    missionOptions->setActive(true);
    chooser->c1 = std::to_string(currentUniverse);
    chooser->c2 = std::to_string(currentSystem);
    chooser->c3 = infoC3;
}

// Switches to the other mission of a pair, for example from transport to station; a mission
// outside the three pairs stays as it is. doSecondMission goes the opposite way.
void SearchWindow_Parent::doFirstMission()
{
    SoundManager::playBeep();
    if (ChosenMission == espionage)
        ChosenMission = attack;
    else if (ChosenMission == transport)
        ChosenMission = station;
    else if (ChosenMission == renegadeEspionage)
        ChosenMission = renegadeAttack;
}

void SearchWindow_Parent::doSecondMission()
{
    SoundManager::playBeep();
    if (ChosenMission == attack)
        ChosenMission = espionage;
    else if (ChosenMission == station)
        ChosenMission = transport;
    else if (ChosenMission == renegadeAttack)
        ChosenMission = renegadeEspionage;
}

std::string SearchWindow_Parent::playerText(const GalaxyReplies::Player& player)
{
    std::string p = tr("Player: ") + player.name + "\n";
    p += tr("Alliance: ") + player.alliance + "\n";
    p += tr("Resources: ") + player.points + "\n";
    p += tr("Activity: ") + player.activity + "\n";
    p += tr("Coords: ") + player.coordinates + "\n";
    return p;
}

// A renegade base gets only its type and leaving time; the resource and change lines belong to
// asteroids.
std::string SearchWindow_Parent::objectText(const GalaxyReplies::Object& object)
{
    std::string text = tr("Type : ") + object.type + "\n";
    if (!object.asteroid) return text + tr("Leaving: ") + object.leaving + "\n";
    text += tr("Resources: ") + object.resources + "\n";
    text += tr("Last Change: ") + object.lastChange + "\n";
    text += tr("Next Change: ") + object.nextChange + "\n";
    return text;
}
