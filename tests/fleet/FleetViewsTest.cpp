// The fleet views in the headless client, with replies that come when the test says: the galaxy
// search's steps and late replies, the fleet activity's rows and their recall and details replies,
// and the target screen's points bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/NetworkManager.h"
#include "fleet/DataObject_FleetActivity.h"
#include "fleet/FleetReplies.h"
#include "fleet/GalaxyReplies.h"
#include "fleet/MissionOptions_Cargo.h"
#include "fleet/MissionOptions_ShipsScreen.h"
#include "fleet/SearchWindow_Parent.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/NodeRef.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/Ship.h"
#include "support/ControlOverlaps.h"
#include "support/HeadlessClient.h"
#include "support/HeldHttpClient.h"
#include "ui/DynamicViewController.h"

namespace {

using nlohmann::ordered_json;

// A system reply: its sun, and what stands at some positions (planets by picture, "Asteroid",
// "Renegade"); the rest empty.
std::string systemReply(int sun, const std::vector<std::pair<int, std::string>>& standing)
{
    // ordered_json keeps the keys in the order they are added, "1" to "24". All positions are
    // first filled as empty, then those in `standing` are overwritten, so a position named twice
    // takes its last entry.
    ordered_json positions;
    for (int p = 1; p <= 24; ++p) positions[std::to_string(p)] = {{"empty", true}};
    for (const auto& [p, what] : standing)
        positions[std::to_string(p)] =
            what == "Asteroid" || what == "Renegade"
                ? ordered_json{{"empty", false}, {"name", what}, {"images", ""}}
                : ordered_json{{"empty", false}, {"name", "World"}, {"images", "planets/planet_" + what + ".png"}};
    return ordered_json{{"sun", {{"picture", sun}}}, {"items", {{"positions", positions}}}}.dump();
}

// The answer for a system that does not exist. It sends the search on to the next galaxy, or back
// to the last system drawn.
const std::string kNoSun = R"({"sun":false})";

// Runs the whole client without a screen. Requests stay in `http` until a test answers them, so a
// test chooses the order of replies and what happens between a request and its reply. Tests begin
// with ready() and skip when the client did not come up.
class FleetViewsTest : public ::testing::Test {
protected:
    // Leaves a logged-in player on the planet view, with one planet, Home, at 2:50:4. If the
    // managers are missing it returns early and ready() stays false.
    FleetViewsTest()
    {
        // The frame runs before the managers' instance pointers are read; a pointer that is still
        // null after it makes the tests skip.
        client.frame();
        shell = GameManager::instance;
        player = PlayerManager::instance;
        if (!shell || !player) return;
        if (shell->dynamicView) dialog = shell->dynamicView->behaviour<DynamicViewController>();
        player->SessionToken = "T0KEN";
        player->raceId = "1";
        // A world other than 1: every call must name the chosen one.
        if (NetworkManager::instance) NetworkManager::instance->server = "3";
        auto planets = kv::JsonValue::parse(
            R"({"7":{"name":"Home","picture":"3","ozone":90,"id":"7","metal":100,"crystal":100,"gas":100,"pop":200,)"
            R"("pop_used":0,"defence_pop_used":0,"free_energy":5,"recycle":0,"c1":2,"c2":50,"c3":4,)"
            R"("storage_used_percent":1,"ozone_problem":false,"ozone_warning":false,"is_team":0,)"
            R"("max_metal":10000,"max_crystal":10000,"max_gas":10000}})");
        // The planet list is filled and its first entry chosen before the planet view is shown, so
        // index 0 is valid by then.
        buildPlanetList(*planets, player->planets);
        shell->chosenPlanetID = 0;
        shell->ChangeView(shell->loginView, shell->planetView);
        client.frame();
    }

    bool ready() const { return shell && player && dialog; }

    // Hands the reply to the oldest waiting request to `method` (whose form holds `field`, when
    // given), then runs a frame; false when none waits.
    bool answer(const std::string& method, const std::string& body, const std::string& field = {})
    {
        // The waiting indexes point into this list of sent requests. `field` is searched for in
        // the body only, so it can pick out a form but not a query. It is needed for Dev_Fleets,
        // where the list, the recall and the details share one method.
        auto sent = http.sent();
        for (std::size_t index : http.waitingFor(method)) {
            if (!field.empty() && sent[index].body.find(field) == std::string::npos) continue;
            http.answer(index, body);
            // One frame hands the reply over, the next runs the request's callback.
            client.frame();
            client.frame();
            return true;
        }
        return false;
    }
    std::size_t waiting(const std::string& method) const { return http.waitingFor(method).size(); }
    // The form or query value of the latest request to `method`.
    std::string lastSent(const std::string& method, const std::string& key) const
    {
        // Walks a copy of the requests from the newest back and stops at the first one of this
        // method, even when that one lacks the key. The value is returned as it was sent, without
        // decoding.
        for (auto requests = http.sent(); !requests.empty(); requests.pop_back()) {
            const auto& r = requests.back();
            if (r.url.find("?method=" + method) == std::string::npos) continue;
            // A form gets a leading "&" and a query keeps its "?", so every key has a separator
            // before it and reading the character at `at - 1` below stays in range.
            std::string fields = r.method == "POST" ? "&" + r.body : r.url.substr(r.url.find('?'));
            auto at = fields.find(key + "=");
            // A match inside a longer key is passed over: looking for "id" must not stop at
            // "world_id=3" or "fleet_id=7".
            while (at != std::string::npos && fields[at - 1] != '&' && fields[at - 1] != '?')
                at = fields.find(key + "=", at + 1);
            if (at == std::string::npos) return "<none>";
            auto value = fields.substr(at + key.size() + 1);
            return value.substr(0, value.find('&'));
        }
        return "<not sent>";
    }

    // A node by a unique name and a path below it.
    kv::Node* at(const std::string& path) const
    {
        // Only the part before the first slash is looked up in the whole client; the rest is found
        // below that node. Without a slash the top node itself is returned, and null when any part
        // is missing.
        auto slash = path.find('/');
        kv::Node* top = client.find(path.substr(0, slash));
        return top && slash != std::string::npos ? top->find(path.substr(slash + 1)) : top;
    }
    // Goes through the input router, so a control that cannot be tapped gives its reason as the
    // failure text. The assertion on a missing node leaves only this helper; the calling test goes
    // on.
    void tap(const std::string& path)
    {
        kv::Node* node = at(path);
        ASSERT_NE(node, nullptr) << path;
        auto refused = client.router->tap(*node);
        EXPECT_FALSE(refused) << *refused;
    }
    // Faults come back as marked texts such as "<no path>", so a failed comparison shows whether
    // the node or its text was missing. A text component is preferred to an input field.
    std::string text(const std::string& path) const
    {
        kv::Node* node = at(path);
        if (!node) return "<no " + path + ">";
        if (node->text()) return node->text()->text();
        return node->inputField() ? node->inputField()->text() : "<no text>";
    }
    // Which of the 24 positions show a picture.
    std::vector<int> drawn() const
    {
        // A picture counts as drawn when its colour is not fully transparent; a missing node or
        // image counts as not drawn. The result is in ascending order, so it can be compared with
        // a plain list.
        std::vector<int> shown;
        for (int p = 1; p <= 24; ++p) {
            kv::Node* picture = client.find("Position_" + std::to_string(p) + "Picture");
            if (picture && picture->image() && picture->image()->color().a > 0) shown.push_back(p);
        }
        return shown;
    }
    // Showing the search sends a Galaxy_Fetch for the home system, which tests answer before they
    // step on.
    void openSearch()
    {
        shell->NavigateToView(shell->searchView);
        client.frame();
    }
    // Showing the view sends the first "showFleets" request; while the view stays shown, another
    // follows about every second.
    void openFleetActivity()
    {
        shell->ChangeView(shell->planetView, client.find("fleetActivityView"));
        client.frame();
    }
    // Turns the wheel over the middle of `scroll` by `notches` (negative: further down).
    void wheelOver(const std::string& scroll, float notches)
    {
        // The scroll must exist, as its node is used without a check. The event carries a position
        // and goes to the router, so it reaches the list the way a real wheel turn would.
        kv::Rect area = client.find(scroll)->screenRect();
        kv::InputEvent wheel;
        wheel.type = kv::InputEvent::Type::Wheel;
        wheel.position = {area.x + area.w / 2, area.y + area.h / 2};
        wheel.delta = {0, notches};
        client.router->handle(wheel);
        client.frame();
    }
    // Whether `row` lies wholly inside `scroll`'s shown area.
    bool inside(const std::string& row, const std::string& scroll) const
    {
        // Both nodes must exist, which is why callers assert the row first when it may be missing.
        // Only the vertical extent is compared, with half a unit of slack at each edge.
        kv::Rect r = at(row)->screenRect();
        kv::Rect area = client.find(scroll)->screenRect();
        return r.y >= area.y - 0.5f && r.y + r.h <= area.y + area.h + 0.5f;
    }

    // Declared before `client`, which takes it in its initializer. Members are built in this order
    // and destroyed in reverse, so the client is gone before its http client.
    kvtest::HeldHttpClient http;
    kvtest::HeadlessClient client{http, "http://127.0.0.1:9"};
    GameManager* shell = nullptr;
    PlayerManager* player = nullptr;
    DynamicViewController* dialog = nullptr;
};

// Two system requests are left waiting and answered in reverse order. Each reply has its own sun
// and its own position, so the screen shows which one was drawn.
TEST_F(FleetViewsTest, ALateSystemReplyIsDroppedForTheNewerOne)
{
    if (!ready()) GTEST_SKIP();
    openSearch();
    ASSERT_EQ(waiting("Galaxy_Fetch"), 1u) << "the home system";
    EXPECT_EQ(lastSent("Galaxy_Fetch", "world_id"), "3");
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(2, {{4, "3"}})));
    EXPECT_EQ(drawn(), std::vector<int>{4});
    // The home system is 50, so two clicks ask for 49 and then 48 without waiting for an answer
    // between them.
    client.click("previousSystem");
    client.click("previousSystem");
    ASSERT_EQ(waiting("Galaxy_Fetch"), 2u);
    auto requests = http.waitingFor("Galaxy_Fetch");
    // The newer system (48) answers first; the older one's reply (49) comes after it.
    http.answer(requests[1], systemReply(5, {{13, "Asteroid"}}));
    client.frame();
    // If the older reply were drawn, position 20 and sun 6 would replace position 13 and sun 5
    // under the number 48.
    http.answer(requests[0], systemReply(6, {{20, "Renegade"}}));
    client.frame();
    EXPECT_EQ(drawn(), std::vector<int>{13});
    EXPECT_EQ(text("currentSystemText"), "48");
    EXPECT_EQ(client.find("Sun")->image()->sprite(), "images/Suns/sun_5");
}

// One run through the search's edges, where each step starts from the place the step before it
// left. The order of the replies matters, because one click can cause several requests in a row.
TEST_F(FleetViewsTest, StepsThroughSystemsAndGalaxiesAndStopsAtAMissingGalaxy)
{
    if (!ready()) GTEST_SKIP();
    openSearch();
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(2, {{4, "3"}})));
    // Past the world's last system (50 here) the next galaxy's first system is looked for and drawn.
    client.click("nextSystem");
    EXPECT_EQ(lastSent("Galaxy_Fetch", "solar"), "51");
    ASSERT_TRUE(answer("Galaxy_Fetch", kNoSun));
    EXPECT_EQ(lastSent("Galaxy_Fetch", "galaxy"), "3");
    EXPECT_EQ(lastSent("Galaxy_Fetch", "solar"), "1");
    // Two requests follow for galaxy 3, system 1. The first reply has no objects and only shows
    // that the galaxy exists; the second puts the asteroid at 9, so the positions checked below
    // come from the second one.
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {})));
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {{9, "Asteroid"}})));
    EXPECT_EQ(text("currentUniverseText"), "3");
    EXPECT_EQ(text("currentSystemText"), "1");
    EXPECT_EQ(drawn(), std::vector<int>{9});

    // A galaxy that is not there: back to the last one drawn, and no more asking.
    client.click("nextGalaxy");
    EXPECT_EQ(lastSent("Galaxy_Fetch", "galaxy"), "4");
    // Galaxy 4 has no sun, so the search asks for galaxy 3 again and draws it. Nothing may be
    // waiting after that, or the search would keep asking.
    ASSERT_TRUE(answer("Galaxy_Fetch", kNoSun));
    EXPECT_EQ(lastSent("Galaxy_Fetch", "galaxy"), "3");
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {{9, "Asteroid"}})));
    EXPECT_EQ(waiting("Galaxy_Fetch"), 0u);
    EXPECT_EQ(text("currentUniverseText"), "3");

    // Stepping past the last system of the last galaxy comes back to that system.
    client.click("nextGalaxy");
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {})));
    client.click("previousSystem");
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {})));
    EXPECT_EQ(text("currentSystemText"), "1") << "before system 1 it stays at 1";
    auto* search = client.find("searchView")->behaviour<SearchWindow_Parent>();
    // Set directly to the last system so that the next click crosses the galaxy's end. It asks for
    // system 51, then for galaxy 5, and after two answers without a sun returns to galaxy 4,
    // system 50.
    search->currentSystem = 50;
    client.click("nextSystem");
    ASSERT_TRUE(answer("Galaxy_Fetch", kNoSun));
    ASSERT_TRUE(answer("Galaxy_Fetch", kNoSun)) << "no galaxy 5 this time";
    EXPECT_EQ(lastSent("Galaxy_Fetch", "galaxy"), "4");
    EXPECT_EQ(lastSent("Galaxy_Fetch", "solar"), "50");
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(1, {})));
    EXPECT_EQ(waiting("Galaxy_Fetch"), 0u);

    // The previous galaxy from galaxy 1 sends nothing.
    search->currentUniverse = 1;
    // Counts all requests sent so far, so a request of any method caused by the click would show.
    std::size_t before = http.sent().size();
    client.click("previousGalaxy");
    EXPECT_EQ(http.sent().size(), before);
}

// One information box is reused for several kinds of position, so every step also checks that the
// buttons and the text of the step before are gone. The box asks Search_Fetch for a player first
// and turns to Galaxy_Fetch for objects only when no player is found.
TEST_F(FleetViewsTest, APositionsInformationOffersTheMissionsOfWhatIsThereAndNoStaleOnes)
{
    if (!ready()) GTEST_SKIP();
    openSearch();
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(2, {{4, "3"}, {7, "9"}})));
    // Joins the labels of the shown buttons in number order, so one comparison catches a missing
    // button, an extra one and a wrong caption.
    auto shownButtons = [&] {
        std::string shown;
        for (int b = 1; b <= 4; ++b)
            if (client.find("GalaxyMission_" + std::to_string(b))->shown())
                shown += text("GalaxyMission_" + std::to_string(b) + "/Label") + ";";
        return shown;
    };
    // Another player's planet: attack, and on the second panel pirate, recycle and espionage.
    client.click("Position_7");
    ASSERT_TRUE(answer(
        "Search_Fetch",
        R"({"results":[{"player_name":"Vexa","c1":"2","c2":"50","c3":"7","player_points":"219","alliance_name":"Iron",)"
        R"("activity_status":"Active"}]})"));
    EXPECT_EQ(text("infoText"), "Player: Vexa\nAlliance: Iron\nResources: 219\nActivity: Active\nCoords: 2 50 7\n");
    client.click("moreMissionsButton");
    EXPECT_EQ(shownButtons(), "Pirate;Recycle;Espion.;");
    // A position with a scrap field only is empty: colonise, and nothing of the planet's missions.
    client.click("closeObjectInfo");
    client.click("Position_9");
    // The server's error and the empty result list used further down mean the same here: no player
    // at the position, so the objects are asked for next.
    ASSERT_TRUE(answer("Search_Fetch", R"({"error":"There are no results within the given criteria."})"));
    ASSERT_TRUE(answer("Galaxy_Fetch", R"({"results":[{"c1":"2","c2":"50","c3":"9","type":"scrap","scrap":"40",)"
                                       R"("last_change":"x","next_change":"y","leaving":"z"}]})"));
    EXPECT_EQ(shownButtons(), "Colonize;");
    EXPECT_EQ(text("infoText"), "");
    // A renegade base beside a scrap field at its position: the base.
    client.click("Position_9");
    ASSERT_TRUE(answer("Search_Fetch", R"({"results":[]})"));
    // The reply holds two objects with the same coordinates. The renegade base must win over the
    // scrap field, or the box would offer to colonise.
    ASSERT_TRUE(answer("Galaxy_Fetch",
                       R"({"results":[{"c1":"2","c2":"50","c3":"9","type":"renegade","scrap":"0","last_change":"x",)"
                       R"("next_change":"y","leaving":"2026-05-02 10:00:00"},{"c1":"2","c2":"50","c3":"9","type":)"
                       R"("scrap","scrap":"40","last_change":"x","next_change":"y","leaving":"z"}]})"));
    EXPECT_EQ(shownButtons(), "Attack;Espion.;");
    EXPECT_EQ(text("infoText"), "Type : renegade\nLeaving: 2026-05-02 10:00:00\n");

    // Own planets: another one takes a station (and a transport), the one the fleet would leave
    // from nothing.
    Planet second = player->planets[0];
    second.name = "Outpost";
    // The copy shares Home's galaxy and system, so it stands at 2:50:12, while Home, the chosen
    // planet, stands at 2:50:4.
    second.coordinates[2] = 12;
    player->planets.push_back(second);
    const struct {
        const char* position;
        const char* buttons;
        bool more;
    } own[] = {{"Position_12", "Station;", true}, {"Position_4", "", false}};
    for (const auto& o : own) {
        client.click(o.position);
        ASSERT_TRUE(answer("Search_Fetch", R"({"results":[]})"));
        ASSERT_TRUE(answer("Galaxy_Fetch", R"({"results":[]})"));
        // rfind with start 0 can match only at the beginning, so a result of 0 means that the text
        // starts with these words. What follows them is left open.
        EXPECT_EQ(text("infoText").rfind("This is your planet.", 0), 0u) << o.position;
        EXPECT_EQ(shownButtons(), o.buttons) << o.position;
        EXPECT_EQ(client.find("moreMissionsButton")->shown(), o.more) << o.position;
    }
}

// Replies to a tap may arrive after the row tapped has been destroyed. The test leaves a recall
// and a details request waiting, lets newer lists replace the row, and only then answers them, so
// handling must not depend on the row.
TEST_F(FleetViewsTest, ARecallOrDetailsReplyAfterItsRowWasRebuiltIsShownWithoutTheRow)
{
    if (!ready()) GTEST_SKIP();
    const std::string fleets =
        R"({"count":1,"groups":[[{"id":7,"fleetType":"attack","at_c1":"2","at_c2":"50","at_c3":"4","de_c1":"3",)"
        R"("de_c2":"9","de_c3":"4","time1":7384,"time2":14768}],[]]})";
    openFleetActivity();
    EXPECT_EQ(lastSent("Dev_Fleets", "world_id"), "3");
    ASSERT_TRUE(answer("Dev_Fleets", fleets, "showFleets"));
    // 7384 seconds are 2 hours, 3 minutes and 4 seconds, and 14768 are 4, 6 and 8. The row writes
    // the numbers without leading zeros.
    EXPECT_EQ(text("fleetActivityWindow/Fleet_7/Time1"), "Arrive: 2:3:4");
    EXPECT_EQ(text("fleetActivityWindow/Fleet_7/Time2"), "Return: 4:6:8");
    EXPECT_EQ(text("fleetActivityWindow/Fleet_7/From"), "From: 2:50:4");
    // Recall is sent first and details second, and both stay unanswered. The replies below depend
    // on this order.
    tap("fleetActivityWindow/Fleet_7/Recall");
    tap("fleetActivityWindow/Fleet_7/Details");
    EXPECT_EQ(lastSent("Dev_Fleets", "action"), "fleetDetails");
    EXPECT_EQ(lastSent("Dev_Fleets", "fleet_id"), "7");
    // The next second's list keeps the row of a fleet still listed and drops the row the taps came
    // from: that fleet has come home.
    kv::NodeRef tapped(at("fleetActivityWindow/Fleet_7"));
    // Just over one second passes, enough for the next list request. The "showFleets" filter then
    // answers that one and leaves the two older requests waiting.
    client.advance(1.05);
    ASSERT_TRUE(answer("Dev_Fleets", fleets, "showFleets")) << "the once-a-second list";
    EXPECT_EQ(tapped.get(), at("fleetActivityWindow/Fleet_7")) << "still under way, same row";
    std::string other = fleets;
    // Swaps the six characters of the id for the same text with 8, so the next list holds a
    // different fleet and fleet 7 is no longer in it.
    other.replace(other.find("\"id\":7"), 6, "\"id\":8");
    client.advance(1.05);
    ASSERT_TRUE(answer("Dev_Fleets", other, "showFleets"));
    // The reference reads null once its node is destroyed, which shows that the row has really
    // gone and was not just renamed.
    EXPECT_EQ(tapped.get(), nullptr) << "its row is gone";
    EXPECT_NE(at("fleetActivityWindow/Fleet_8"), nullptr);
    // The oldest waiting requests come first: index 0 is the recall and index 1 the details. Later
    // list requests may also be waiting, so the size is checked as at least two.
    auto pending = http.waitingFor("Dev_Fleets");
    ASSERT_GE(pending.size(), 2u);
    http.answer(pending[0], R"({"result":true})");
    client.frame();
    EXPECT_TRUE(shell->dynamicView->shown());
    EXPECT_EQ(dialog->textUI->text(), DataObject_FleetActivity::kRecallOk);
    http.answer(pending[1], R"({"fleet":{"id":7,"scrap_motivation":0},"fleetInfo":{"at_c1":2,"at_c2":50,"at_c3":4,)"
                            R"("de_c1":3,"de_c2":9,"de_c3":4,"metal":1,"crystal":2,"gas":3,"scrap":0,"cargo":600,)"
                            R"("arrives":"2026-05-01 12:00:00","home":"2026-05-01 13:00:00","pop":12},"ships":[]})");
    client.frame();
    // Only the start of the text is compared. With an empty ship list, "SHIPS:" is followed
    // directly by the blank line and "CARGO:".
    EXPECT_EQ(text("dynamicBoxBoxView/Window/textObject")
                  .rfind("From: 2:50:4\nTo: 3:9:4\nScrap Motivation: 0\n\n"
                         "SHIPS:\n\nCARGO:\nMetal: 1\n",
                         0),
              0u)
        << text("dynamicBoxBoxView/Window/textObject");

    // Hidden, the list asks no more; a reply on its way when it was hidden is still handled.
    client.advance(1.05);
    // The list request of the last second is still waiting when the view is hidden. Its reply must
    // be accepted, but three more seconds must bring no new request.
    shell->ChangeView(client.find("fleetActivityView"), shell->planetView);
    client.frame();
    ASSERT_TRUE(answer("Dev_Fleets", fleets, "showFleets"));
    client.advance(3.0);
    EXPECT_EQ(waiting("Dev_Fleets"), 0u);
}

// Needs no client, since the reader works on the parsed reply alone. A text "true", the number 1,
// a missing field and an array are all refusals; other fields beside "result" do not matter.
TEST(FleetRecallTest, OnlyTheLiteralTrueIsARecallAccepted)
{
    const std::vector<std::pair<std::string, bool>> replies = {
        {R"({"result":true})", true},
        {R"({"result":false})", false},
        {R"({"result":"true"})", false},
        {R"({"result":1})", false},
        {R"({})", false},
        {R"([true])", false},
        {R"({"other":true,"result":true})", true},
    };
    for (const auto& [reply, accepted] : replies) {
        auto parsed = kv::JsonValue::parse(reply);
        ASSERT_TRUE(parsed) << reply;
        EXPECT_EQ(FleetReplies::recallAccepted(*parsed), accepted) << reply;
    }
}

// The details box: the reader keeps the values, the box puts the captions of the current language
// before them; ship names and times stay as the server sends them.
TEST_F(FleetViewsTest, TheDetailsBoxReadsInEitherLanguage)
{
    if (!ready()) GTEST_SKIP();
    auto reply = kv::JsonValue::parse(
        R"({"fleet":{"id":7,"scrap_motivation":2},"fleetInfo":{"at_c1":2,"at_c2":50,"at_c3":4,"de_c1":3,)"
        R"("de_c2":9,"de_c3":4,"metal":1,"crystal":2,"gas":3,"scrap":4,"cargo":600,"arrives":"12:00",)"
        R"("home":"13:00","pop":12},"ships":[{"name":"Hornet","count":5}]})");
    ASSERT_TRUE(reply);
    // Read once and turned into text twice. The values do not depend on the language, so changing
    // it needs no new reply.
    FleetReplies::Details details = FleetReplies::details(*reply);
    EXPECT_EQ(DataObject_FleetActivity::detailsText(details),
              "From: 2:50:4\nTo: 3:9:4\nScrap Motivation: 2\n\nSHIPS:\nHornet 5\n\nCARGO:\nMetal: 1\nCrystal: 2\n"
              "Gas: 3\nScrap: 4\nCargo: 600\n\nArrives: 12:00\nHome: 13:00\nPopulation: 12\n");
    ASSERT_TRUE(LanguageManager::Instance().LoadLanguage("bg"));
    EXPECT_EQ(DataObject_FleetActivity::detailsText(details),
              "От: 2:50:4\nДо: 3:9:4\nМотивация за скрап: 2\n\nКОРАБИ:\nHornet 5\n\nТОВАР:\nМетал: 1\n"
              "Кристал: 2\nГаз: 3\nСкрап: 4\nКапацитет: 600\n\nПристига: 12:00\nВръщане: 13:00\n"
              "Население: 12\n");
}

// The galaxy's information on another's planet, an asteroid and a renegade base, in either language;
// names, times and the object's type stay as the server sends them.
TEST_F(FleetViewsTest, TheGalaxyInformationReadsInEitherLanguage)
{
    if (!ready()) GTEST_SKIP();
    auto results = kv::JsonValue::parse(
        R"([{"c1":1,"c2":2,"c3":3,"player_name":"Bob","alliance_name":"Stars","player_points":40,)"
        R"("activity_status":"active"},{"c1":1,"c2":2,"c3":4,"type":"asteroid","scrap":900,)"
        R"("last_change":"09:00","next_change":"21:00"},{"c1":1,"c2":2,"c3":5,"type":"renegade","leaving":"10:00"}])");
    ASSERT_TRUE(results);
    // The reply has its coordinates as numbers while the search passes texts, and the two must
    // still match. The local `player` hides the fixture's pointer of the same name until the end
    // of this test.
    auto player = GalaxyReplies::playerAt(*results, "1", "2", "3");
    auto asteroid = GalaxyReplies::objectAt(*results, "1", "2", "4");
    auto base = GalaxyReplies::objectAt(*results, "1", "2", "5");
    ASSERT_TRUE(player && asteroid && base);
    // Nothing stands at position 6, so the result is empty and not the nearest or first entry.
    EXPECT_FALSE(GalaxyReplies::playerAt(*results, "1", "2", "6"));
    struct Case {
        const char* language;
        std::string player, asteroid, base;
    };
    const Case cases[] = {
        {"en", "Player: Bob\nAlliance: Stars\nResources: 40\nActivity: active\nCoords: 1 2 3\n",
         "Type : asteroid\nResources: 900\nLast Change: 09:00\nNext Change: 21:00\n",
         "Type : renegade\nLeaving: 10:00\n"},
        {"bg", "Играч: Bob\nСъюз: Stars\nРесурси: 40\nАктивност: active\nКоординати: 1 2 3\n",
         "Тип: asteroid\nРесурси: 900\nПоследна промяна: 09:00\nСледваща промяна: 21:00\n",
         "Тип: renegade\nЗаминава: 10:00\n"},
    };
    // The found entries are kept and only the language changes between rounds. "active",
    // "asteroid" and "renegade" therefore stay the same in both texts.
    for (const Case& c : cases) {
        ASSERT_TRUE(LanguageManager::Instance().LoadLanguage(c.language)) << c.language;
        EXPECT_EQ(SearchWindow_Parent::playerText(*player), c.player) << c.language;
        EXPECT_EQ(SearchWindow_Parent::objectText(*asteroid), c.asteroid) << c.language;
        EXPECT_EQ(SearchWindow_Parent::objectText(*base), c.base) << c.language;
    }
}

// The points are cut to whole thousands first; the upper bound is twice that number and the lower
// one half of it, rounded down. 12345 gives 12, so 24 and 6; 1999 gives 1, so 2 and 0. Points sent
// as text count like a number.
TEST_F(FleetViewsTest, ThePointsSearchBoundsComeFromTheResourcePoints)
{
    if (!ready()) GTEST_SKIP();
    const struct {
        std::string reply;
        std::string up, down;
    } cases[] = {
        {R"({"resource_points":12345})", "24", "6"},
        {R"({"resource_points":999})", "0", "0"},
        {R"({"resource_points":"1999"})", "2", "0"},
        {R"({"resource_points":2000})", "4", "1"},
    };
    shell->ChangeView(shell->planetView, shell->attackView);
    client.frame();
    // Each round closes the target screen again, so the next tap on the mission asks for the
    // points anew and fills both fields from the new reply.
    for (const auto& c : cases) {
        client.click("Mission_1");
        ASSERT_TRUE(answer("Dev_Player", c.reply)) << c.reply;
        EXPECT_EQ(text("inputUp"), c.up) << c.reply;
        EXPECT_EQ(text("inputDown"), c.down) << c.reply;
        client.click("targetClose");
    }
    // The search sends the bounds as they stand, and nothing when one is no whole number.
    client.click("Mission_1");
    ASSERT_TRUE(answer("Dev_Player", R"({"resource_points":12345})"));
    client.find("inputUp")->inputField()->setText("30");
    client.click("startSearch");
    EXPECT_EQ(lastSent("Search_Fetch", "points_up"), "30");
    EXPECT_EQ(lastSent("Search_Fetch", "points_down"), "6");
    EXPECT_EQ(lastSent("Search_Fetch", "world_id"), "3");
    client.click("targetClose");
    client.click("Mission_1");
    ASSERT_TRUE(answer("Dev_Player", R"({"resource_points":12345})"));
    // "six" is not a whole number, so the tap sends nothing. The first search was never answered
    // and still waits, which is why the count stays at one and not at zero.
    client.find("inputDown")->inputField()->setText("six");
    client.click("startSearch");
    EXPECT_EQ(waiting("Search_Fetch"), 1u) << "only the first search was sent";
}

// Covers both lists, targets and ships, since each has its own scroll. Scrolling down and then
// opening a list again shows whether the old place is kept by mistake.
TEST_F(FleetViewsTest, LongTargetAndShipListsScrollToTheirLastRowAndANewListStartsAtTheTop)
{
    if (!ready()) GTEST_SKIP();
    nlohmann::json opponents = nlohmann::json::array();
    for (int k = 1; k <= 12; ++k)
        opponents.push_back({{"player_name", "Rival " + std::to_string(k)},
                             {"player_points", "100"},
                             {"c1", "1"},
                             {"c2", std::to_string(k)},
                             {"c3", "3"}});
    const std::string results = nlohmann::json{{"results", opponents}}.dump();
    // Thirteen kinds, all available, make the ship list longer than its shown area.
    player->ships.clear();
    for (int id = 1; id <= 13; ++id) {
        auto ship = std::make_shared<Ship>();
        ship->Id = id;
        ship->Name = "Kind " + std::to_string(id);
        ship->Available = 2;
        player->ships.push_back(ship);
    }
    // An attack's points search that finds the twelve.
    auto search = [&] {
        // Returns false when a request is missing instead of asserting, because a fatal assertion
        // cannot be used in a function that returns a value. Callers assert the result.
        client.click("Mission_1");
        if (!answer("Dev_Player", R"({"resource_points":12345})")) return false;
        client.click("startSearch");
        return answer("Search_Fetch", results);
    };
    shell->ChangeView(shell->planetView, shell->attackView);
    client.frame();
    ASSERT_TRUE(search());
    ASSERT_NE(at("targetContent/Target[12]"), nullptr);
    // Makes sure that scrolling is needed at all; if all rows fitted, the check after the wheel
    // turns would prove nothing.
    EXPECT_FALSE(inside("targetContent/Target[12]", "targetScroll")) << "twelve rows do not fit at once";
    // Forty notches are meant to go past the end, so the list must also stop at its last row and
    // not run on beyond it.
    for (int turn = 0; turn < 40; ++turn) wheelOver("targetScroll", -1);
    EXPECT_TRUE(inside("targetContent/Target[12]", "targetScroll")) << "the last target can be reached";

    // Searched again, the list shows its first row, not the place the last one was scrolled to.
    client.click("targetClose");
    ASSERT_TRUE(search());
    EXPECT_TRUE(inside("targetContent/Target[1]", "targetScroll"));

    tap("targetContent/Target[1]");
    ASSERT_NE(at("shipContent/Ship_13"), nullptr);
    EXPECT_TRUE(inside("shipContent/Ship_1", "shipScroll"));
    EXPECT_FALSE(inside("shipContent/Ship_13", "shipScroll"));
    for (int turn = 0; turn < 40; ++turn) wheelOver("shipScroll", -1);
    EXPECT_TRUE(inside("shipContent/Ship_13", "shipScroll")) << "the last ship kind can be reached";
    client.click("shipsClose");
    ASSERT_TRUE(search());
    // The ship list was left at its bottom when it was closed. Opening it from another target must
    // start at the first ship again.
    tap("targetContent/Target[2]");
    EXPECT_TRUE(inside("shipContent/Ship_1", "shipScroll")) << "the ships open at the top again";
}

// The words may show only after an answer without a usable target, and must be gone as soon as the
// next search begins. Both kinds of search are covered: objects by Galaxy_Fetch and players by
// Search_Fetch.
TEST_F(FleetViewsTest, ASearchThatFindsNothingSaysSoAndANewSearchTakesTheWordsAway)
{
    if (!ready()) GTEST_SKIP();
    // The reply is not empty, but an asteroid is no target for this mission. The notice must go by
    // the targets left after choosing, not by the number of objects received.
    const std::string asteroidOnly =
        R"({"objects":[{"type":"asteroid","scrap":"25000","leaving":"","next_change":"","c1":"1","c2":"2","c3":"13"}]})";
    const std::string oneField =
        R"({"objects":[{"type":"scrap","scrap":"900","leaving":"","next_change":"","c1":"2","c2":"50","c3":"9"}]})";
    auto said = [&] { return client.find("noTargets")->shown(); };
    shell->ChangeView(shell->planetView, shell->attackView);
    client.frame();
    client.click("Mission_8");
    EXPECT_FALSE(said()) << "not before the answer";
    ASSERT_TRUE(answer("Galaxy_Fetch", asteroidOnly));
    EXPECT_TRUE(said()) << "no scrap field to recycle";
    EXPECT_EQ(text("noTargets"), "No targets found.");
    client.click("targetClose");
    client.click("Mission_8");
    // Checked before the second answer, so the old notice has to be taken away by opening the
    // search and not by its result.
    EXPECT_FALSE(said());
    ASSERT_TRUE(answer("Galaxy_Fetch", oneField));
    EXPECT_FALSE(said());
    EXPECT_NE(at("targetContent/Target[1]"), nullptr);
    client.click("targetClose");

    // A points search: the server's "no results" and an empty list say it; a found rival does not.
    const struct {
        std::string reply;
        bool nothing;
    } searches[] = {
        {R"({"error":"There are no results within the given criteria."})", true},
        {R"({"results":[]})", true},
        {R"({"results":[{"player_name":"Vexa","player_points":"219","c1":"2","c2":"50","c3":"7"}]})", false},
    };
    // The closing rival case follows two that showed the notice, so it also proves that the words
    // do not stay beside a found target.
    for (const auto& search : searches) {
        client.click("Mission_1");
        ASSERT_TRUE(answer("Dev_Player", R"({"resource_points":12345})"));
        client.click("startSearch");
        ASSERT_TRUE(answer("Search_Fetch", search.reply));
        EXPECT_EQ(said(), search.nothing) << search.reply;
        client.click("targetClose");
    }
}

}  // namespace

// All ships are available except kind 4, so what is left out of the result comes from the mission
// or from an empty stock. Kind 13 appears in none of the three lists.
TEST_F(FleetViewsTest, AllShipsTakesOnlyTheShipsTheMissionOffers)
{
    if (!ready() || !ShipMissionChooserPanel::instance) GTEST_SKIP();
    player->ships.clear();
    for (int id = 1; id <= 13; ++id) {
        auto ship = std::make_shared<Ship>();
        ship->Id = id;
        ship->Name = "Kind " + std::to_string(id);
        // Every kind has as many ships as its id, so a count put under the wrong ship would show
        // in the comparison. Kind 4 has none and must not be sent, not even with a count of zero.
        ship->Available = id == 4 ? 0 : id;
        player->ships.push_back(ship);
    }
    kv::Node* screenNode = client.scene->find("missionShipOptions");
    ASSERT_NE(screenNode, nullptr);
    auto* screen = screenNode->behaviour<MissionOptions_ShipsScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        MissionType mission;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {transport, {1, 2, 11}},
        {espionage, {12}},
        {attack, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        // The mission is chosen before the screen is shown and before all ships are taken, since
        // the offer depends on it.
        ShipMissionChooserPanel::instance->ChosenMission = c.mission;
        screen->onShow();
        screen->setAllShips();
        OrderedTextMap expected;
        // An expected entry is the id and the count, both as text. For transport this gives 1 with
        // 1, 2 with 2 and 11 with 11.
        for (int id : c.ids) expected.emplace_back(std::to_string(id), std::to_string(id));
        EXPECT_EQ(player->shipsToSend, expected) << static_cast<int>(c.mission);
        // Closes the options before the next mission. The ships chosen must not carry over:
        // espionage, after transport, expects kind 12 alone.
        ShipMissionChooserPanel::instance->closeOptions();
        shell->DisableDynamicView();
        client.frame();
    }
}

// The stocks change between two showings of the same screen, so any text kept from the first one
// would be seen.
TEST_F(FleetViewsTest, TheCargoScreenShowsTheLatestStocksInEitherModeAndLabelsTheScrap)
{
    if (!ready()) GTEST_SKIP();
    kv::Node* screenNode = client.scene->find("missionCargoOptions");
    ASSERT_NE(screenNode, nullptr);
    auto* cargo = screenNode->behaviour<MissionOptions_Cargo>();
    ASSERT_NE(cargo, nullptr);
    auto textOf = [&](const char* name) { return client.scene->find(name)->text()->text(); };
    // A reference into the player's own list, so the changes below are what the screen reads. It
    // stays valid only while no planets are added or removed.
    Planet& home = player->planets[0];
    home.metal = 79131;
    home.recycle = 420;
    cargo->onShow();
    // Switches to exact mode once. The mode must outlast the next onShow, which runs without
    // another switch.
    cargo->switchCargoMode();
    ASSERT_TRUE(cargo->isExact);
    EXPECT_EQ(textOf("exactMetalText"), "Metal: 79131");

    // A planets reply since: the next showing reads it, still in exact mode.
    home.metal = 76150;
    home.crystal = 12;
    cargo->onShow();
    EXPECT_EQ(textOf("exactMetalText"), "Metal: 76150");
    EXPECT_EQ(textOf("exactCrystalText"), "Crystal: 12");
    // The planet's `recycle` value is the one shown as scrap, so the 420 set above comes back here
    // under that caption.
    EXPECT_EQ(textOf("exactScrapText"), "Scrap: 420");
    // The label of the other mode is brought up to date as well, although exact mode is the one in
    // use.
    EXPECT_EQ(textOf("metalLabel"), "Metal: 76150");
}

// Checks the places of the controls on the screen, not just which are shown. The panel shows
// different sets of buttons for a planet and for a renegade base, so both sets are measured.
TEST_F(FleetViewsTest, TheSecondMissionPanelsButtonsLieApart)
{
    if (!ready()) GTEST_SKIP();
    openSearch();
    ASSERT_TRUE(answer("Galaxy_Fetch", systemReply(2, {{7, "9"}})));
    kv::Node* search = client.find("searchView");
    // Another player's planet: pirate, recycle and espionage beside Back.
    client.click("Position_7");
    ASSERT_TRUE(answer(
        "Search_Fetch",
        R"({"results":[{"player_name":"Vexa","c1":"2","c2":"50","c3":"7","player_points":"219","alliance_name":"Iron",)"
        R"("activity_status":"Active"}]})"));
    EXPECT_EQ(kvtest::overlappingControls(*search), std::vector<std::string>{}) << "the first panel";
    client.click("moreMissionsButton");
    EXPECT_EQ(kvtest::overlappingControls(*search), std::vector<std::string>{}) << "a planet's second panel";
    // A tap at the centre of Pirate starts a pirate mission, not the one beside it.
    kv::Rect pirate = client.find("GalaxyMission_2")->screenRect();
    kv::Rect recycle = client.find("GalaxyMission_3")->screenRect();
    EXPECT_FALSE(recycle.contains({pirate.x + pirate.w / 2, pirate.y + pirate.h / 2}));

    // A renegade base: espionage and recycle.
    client.click("closeObjectInfo");
    // With no player found, the second reply brings the base. Its second panel is then opened and
    // measured like the planet's.
    client.click("Position_9");
    ASSERT_TRUE(answer("Search_Fetch", R"({"results":[]})"));
    ASSERT_TRUE(answer("Galaxy_Fetch", R"({"results":[{"c1":"2","c2":"50","c3":"9","type":"renegade","scrap":"0",)"
                                       R"("last_change":"x","next_change":"y","leaving":"2026-05-02 10:00:00"}]})"));
    client.click("moreMissionsButton");
    EXPECT_EQ(kvtest::overlappingControls(*search), std::vector<std::string>{}) << "a renegade's second panel";
}
