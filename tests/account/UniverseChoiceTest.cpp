// The universe selector and the universe and world popups of the login view, in the headless
// client: what each choice makes the later calls send.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/ChoicePopUp.h"
#include "account/LanguagePopUp.h"
#include "account/UniversePopUp.h"
#include "account/UniverseSelector.h"
#include "platform/Scene.h"
#include "support/ScriptedClientTest.h"

namespace {

// Covers the two popups that share ChoicePopUp's node name and container, and reads back both the
// layout they build and the requests sent after a choice.
class UniverseChoiceTest : public kvtest::ScriptedClientTest {
protected:
    // The built popup's buttons in creation order; null when no popup is open.
    std::vector<kv::Node*> popupButtons() const
    {
        std::vector<kv::Node*> buttons;
        kv::Node* container = find(std::string(ChoicePopUp::kName) + "/MainContainer");
        if (!container) return buttons;
        // Nodes waiting to be destroyed are still among the children, so they are left out of the
        // count.
        for (const auto& child : container->children())
            if (!child->destroyQueued()) buttons.push_back(child.get());
        return buttons;
    }

    // The caption is the button's first child. A button without one, or with a child that has no
    // text, gives an empty string.
    static std::string label(const kv::Node* button)
    {
        const kv::Node* caption = button->childCount() > 0 ? button->child(0) : nullptr;
        return caption && caption->text() ? caption->text()->text() : "";
    }

    // Row sizes, top row first, from the buttons' positions.
    static std::vector<int> rowLengths(const std::vector<kv::Node*>& buttons)
    {
        // Lower rows have smaller y values, so the descending order puts the top row first. Using
        // a float as the key works because the buttons of one row share exactly the same y.
        std::map<float, int, std::greater<>> rows;
        for (const auto* button : buttons) rows[button->anchoredPosition().y]++;
        std::vector<int> lengths;
        for (const auto& [y, count] : rows) lengths.push_back(count);
        return lengths;
    }

    // A login, which carries "game_id" and "world_id" like every call.
    kvtest::RecordedRequest sendALogin()
    {
        // Earlier requests are dropped so that the count below covers this login alone. The name
        // and password don't matter here.
        server.clearRequests();
        network->login("u", "p", "", "", [](const kv::JsonValue&) {});
        settle();
        auto logins = callsTo("auth_login");
        EXPECT_EQ(logins.size(), 1u);
        // The expectation above doesn't stop the method, so an empty list still needs something to
        // return.
        return logins.empty() ? kvtest::RecordedRequest{} : logins.front();
    }
};

// Checks the grid of the universe popup: four buttons to a row, filled from the top left, with the
// last row left short.
TEST_F(UniverseChoiceTest, NineUniversesMakeThreeRowsOfFourFourAndOne)
{
    if (!ready()) GTEST_SKIP();
    // The popup shows one button for each catalogue entry, and the ninth is "i9".
    for (const char* key : {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8", "i9"}) shell->universes[key] = {"1"};
    auto popup = std::make_shared<LanguagePopUp>(*client->scene);
    popup->Create();

    auto buttons = popupButtons();
    ASSERT_EQ(buttons.size(), 9u);
    EXPECT_EQ(rowLengths(buttons), (std::vector<int>{4, 4, 1}));
    // Distance between neighbouring columns or rows: a button of 216 plus a gap of 10.8 makes
    // 226.8. The eighth button is thus at x = 680.4 and the ninth at y = -453.6.
    const float step = 1080 * 0.2f + 1080 * 0.01f;
    kv::Node* ninth = buttons[8];
    EXPECT_EQ(ninth->name(), "i9");
    EXPECT_EQ(label(ninth), "i9");
    EXPECT_FLOAT_EQ(ninth->anchoredPosition().x, 0) << "column 0";
    EXPECT_FLOAT_EQ(ninth->anchoredPosition().y, -2 * step) << "row 2";
    EXPECT_FLOAT_EQ(buttons[7]->anchoredPosition().x, 3 * step);
    // The lone button of the last row is not centred by itself; the grid is centred as a whole.
    EXPECT_FLOAT_EQ(ninth->screenRect().x, buttons[0]->screenRect().x) << "rows start at the same left edge";

    for (const auto* button : buttons) {
        EXPECT_EQ(button->size(), (kv::Vec2{216, 216})) << button->name();
        EXPECT_EQ(button->image()->color(), ChoicePopUp::kButtonColor);
        const kv::Text* text = button->child(0)->text();
        EXPECT_EQ(text->fontSize(), 24);
        EXPECT_EQ(text->color(), (kv::Color{0, 0, 0, 1}));
        EXPECT_EQ(text->font(), "Fonts/PlayRegular");
        EXPECT_EQ(text->align(), kv::TextAlign::MiddleCenter);
    }
    // Centred: as much room left of the first column as right of the last one.
    kv::Rect first = buttons[0]->screenRect(), last = buttons[3]->screenRect();
    EXPECT_NEAR(first.x, 1080 - (last.x + last.w), 0.01);
}

// The popup and the dropdown set different things: a popup choice replaces the key sent as
// "game_id", while the address stays the one the dropdown applied.
TEST_F(UniverseChoiceTest, AUniverseButtonChangesTheKeyButNotTheEndpoint)
{
    if (!ready()) GTEST_SKIP();
    shell->universes = {{"andromeda", {"1", "2", "3"}}, {"cygnus", {"1"}}};
    std::string endpoint = network->baseUrl;
    // As the login view opens it: nothing but the popup's own view objects holds it.
    std::make_shared<LanguagePopUp>(*client->scene)->Create();
    client->click(std::string(ChoicePopUp::kName) + "/MainContainer/cygnus");
    // The popup's nodes leave the tree in a frame, not within the click, so find() is asked only
    // afterwards.
    client->frame();
    EXPECT_EQ(find(ChoicePopUp::kName), nullptr) << "a choice closes the popup";
    EXPECT_EQ(network->gameId, "cygnus");
    EXPECT_EQ(network->baseUrl, endpoint);

    // The request now names two universes, cygnus in the query and borealis in the path.
    auto login = sendALogin();
    EXPECT_EQ(login.queryValue("game_id"), "cygnus");
    EXPECT_EQ(login.path, "/api/borealis/") << "still the dropdown's universe";
}

// Calls selectLanguage() directly, because the key must be converted whatever the case of the text
// handed in. The configuration likewise accepts only lower-case keys.
TEST_F(UniverseChoiceTest, AKeyInCapitalsIsSentInLowerCase)
{
    if (!ready()) GTEST_SKIP();
    auto popup = std::make_shared<LanguagePopUp>(*client->scene);
    popup->Create();
    popup->selectLanguage("DRACO");
    EXPECT_EQ(network->gameId, "draco");
}

// Eight worlds make rows of six and two. The single world of gemini must not show up, as the list
// belongs to the current universe alone.
TEST_F(UniverseChoiceTest, WorldButtonsListTheCurrentUniverseAndSetTheWorldOfLaterCalls)
{
    if (!ready()) GTEST_SKIP();
    // Set before Create(), which builds its list for the universe current at that moment.
    network->gameId = "fornax";
    shell->universes = {{"fornax", {"1", "2", "3", "4", "5", "6", "7", "8"}}, {"gemini", {"1"}}};
    auto popup = std::make_shared<UniversePopUp>(*client->scene);
    popup->Create();
    auto buttons = popupButtons();
    ASSERT_EQ(buttons.size(), 8u);
    EXPECT_EQ(rowLengths(buttons), (std::vector<int>{6, 2}));
    // World buttons are half the size of universe buttons: 108 plus the same gap of 10.8 makes
    // 118.8, which is how far the seventh button lies below the first.
    const float step = 1080 * 0.1f + 1080 * 0.01f;
    EXPECT_FLOAT_EQ(buttons[6]->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(buttons[6]->anchoredPosition().y, -step);
    EXPECT_EQ(buttons[1]->size(), (kv::Vec2{108, 108}));
    EXPECT_EQ(buttons[1]->child(0)->text()->fontSize(), 28);
    EXPECT_EQ(label(buttons[1]), "2");

    client->click(std::string(ChoicePopUp::kName) + "/MainContainer/2");
    client->frame();
    EXPECT_EQ(find(ChoicePopUp::kName), nullptr);
    // Sent twice to show that the choice stays in force and isn't used up by the first call.
    EXPECT_EQ(sendALogin().queryValue("world_id"), "2");
    EXPECT_EQ(sendALogin().queryValue("world_id"), "2") << "for every later call";
}

// Two ways to have no worlds: andromeda has no entry in the catalogue, and gemini has an entry
// with an empty list. Both give an open popup without buttons.
TEST_F(UniverseChoiceTest, AUniverseMissingFromTheCatalogueGetsAnEmptyWorldList)
{
    if (!ready()) GTEST_SKIP();
    shell->universes = {{"gemini", {}}, {"cygnus", {"1"}}};
    for (const char* current : {"andromeda", "gemini"}) {
        network->gameId = current;
        auto popup = std::make_shared<UniversePopUp>(*client->scene);
        popup->Create();
        EXPECT_TRUE(find(ChoicePopUp::kName)) << current << ": the popup still opens";
        EXPECT_TRUE(popupButtons().empty()) << current;
        // Both passes use the same node name, so the first popup has to be gone before the second
        // is looked up.
        popup->DestroyObject();
        client->frame();
    }
}

// Works the universe dropdown as a player would, against the universes of the loaded
// configuration.
class UniverseSelectorTest : public kvtest::ScriptedClientTest {
protected:
    // at() throws for an index outside the table, so a wrong number in a test can't read past its
    // end.
    const ClientConfig::Universe& entry(int i) const { return client->config.universes.at(i); }
    // The item is looked up after the first click, which opens the list. The assertion ends only
    // this helper, not the test that called it.
    void choose(int item)
    {
        client->click("UniverseSelector");
        kv::Node* listItem = find("UniverseSelector")->find("List/Item " + std::to_string(item));
        ASSERT_TRUE(listItem) << "item " << item;
        client->click(listItem->path());
        client->frame();
    }
    // Counts the sounds played in the running client; those of the start are kept apart in
    // startSounds.
    int beeps() const
    {
        const auto& played = client->test.sound.played();
        return static_cast<int>(std::count(played.begin(), played.end(), "Sounds/beep"));
    }
};

// The first entry applied is index 1, the second in the table, and the name, key and endpoint must
// all come from it.
TEST_F(UniverseSelectorTest, StartsOnEntryOneWithoutASound)
{
    if (!ready()) GTEST_SKIP();
    EXPECT_EQ(textOf("hyperlink"), entry(1).name);
    EXPECT_EQ(network->gameId, entry(1).key);
    EXPECT_EQ(network->baseUrl, entry(1).endpoint);
    ASSERT_TRUE(find("UniverseSelector")->dropdown());
    std::vector<std::string> names;
    for (const auto& universe : client->config.universes) names.push_back(universe.name);
    EXPECT_EQ(find("UniverseSelector")->dropdown()->options(), names);
    EXPECT_EQ(find("UniverseSelector")->dropdown()->value(), 1);
    EXPECT_EQ(std::count(startSounds.begin(), startSounds.end(), "Sounds/beep"), 0) << "applied without sound";
}

// An entry without a site changes the name, key and endpoint but leaves the link target as it was,
// so after 3 and then 5 the link still leads to the site of 3.
TEST_F(UniverseSelectorTest, EntryFiveAfterThreeKeepsTheSiteOfThree)
{
    if (!ready()) GTEST_SKIP();
    // The test proves something only if entry 3 has a site and entry 5 has none, so both are
    // checked before any choice.
    ASSERT_FALSE(entry(3).site.empty());
    ASSERT_TRUE(entry(5).site.empty()) << "entries 5 and 6 have no site";
    choose(3);
    choose(5);
    EXPECT_EQ(textOf("hyperlink"), entry(5).name);
    EXPECT_EQ(network->gameId, entry(5).key);
    EXPECT_EQ(network->baseUrl, entry(5).endpoint);
    // One beep for each choice; opening the list adds none.
    EXPECT_EQ(beeps(), 2);

    client->click("openLink");
    EXPECT_EQ(client->test.system.opened, std::vector<std::string>{entry(3).site});

    network->login("u", "p", "", "", [](const kv::JsonValue&) {});
    settle();
    auto logins = callsTo("auth_login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].path, "/api/" + entry(5).key + "/");
    EXPECT_EQ(logins[0].queryValue("game_id"), entry(5).key);
}

// With seven entries the valid values are 0 to 6, so 7 and -1 lie just past either end. The sound
// still plays, but the name, key and address stay those of entry 1.
TEST_F(UniverseSelectorTest, AValueOutsideTheTableOnlyBeeps)
{
    if (!ready()) GTEST_SKIP();
    // The behaviour sits on the surrounding panel, not on the dropdown node. It is called directly
    // because the list offers no item with such a value.
    auto* selector = find("UniversePanel")->behaviour<UniverseSelector>();
    ASSERT_TRUE(selector);
    for (int value : {7, -1}) selector->DropdownValueChanged(value);
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(textOf("hyperlink"), entry(1).name);
    EXPECT_EQ(network->gameId, entry(1).key);
    EXPECT_EQ(network->baseUrl, entry(1).endpoint);
}

}  // namespace
