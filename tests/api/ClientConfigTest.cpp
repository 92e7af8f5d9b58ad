/*
 * Checks how the client's JSON configuration is read, which message each mistake in it gives, and
 * how the {demo} placeholder is filled in. Tests either change one thing in a small valid document
 * and parse it from memory, or load files from disk. Filling in takes two steps, withDemo() for
 * the web addresses and withDemoChat() for the chat server, and each returns a new configuration.
 * firstDemoKey() ties them together: it names the first value that still holds the placeholder,
 * and is empty once none is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "api/ClientConfig.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::ordered_json;

// A document with every required key and no more than one optional value. It has no chat section
// and no placeholder, so a test that needs either adds it.
ordered_json goodConfig()
{
    ordered_json config = {
        {"probeUrl", "http://probe.example/ping"},
        {"portalUrl", "http://portal.example"},
        {"universes", ordered_json::array()},
        {"imageHost", "http://img.example/commander/"},
        {"battleReportPage", "http://www.example/report"},
        {"demoVideo", "http://www.example/video"},
        {"purchaseToken", "Token"},
    };
    // Exactly seven entries, with lower-case keys that differ from each other and endpoints that
    // aren't empty: parsing refuses anything else.
    for (const char* key : {"u0", "u1", "u2", "u3", "u4", "u5", "u6"})
        config["universes"].push_back(
            {{"key", key}, {"name", std::string("Name ") + key}, {"endpoint", std::string("http://") + key + "/"}});
    // The site is optional; giving it to one universe alone lets a test see both the filled and
    // the empty case.
    config["universes"][1]["site"] = "http://site.example/u1";
    return config;
}

// Works on its own copy, so the caller's document stays without chat. The host is a real name and
// the port isn't 0, which together keep the section in use.
ordered_json withChat(ordered_json config)
{
    config["chat"] = {
        {"host", "xmpp.example"}, {"port", 5222}, {"domain", "game.example"}, {"roomsDomain", "rooms.game.example"}};
    return config;
}

// Turns the outcome into one string to compare: empty for success, otherwise the error. A success
// must also have left the error text empty. `out` is overwritten even on failure, and then holds
// no configuration.
std::string load(const ordered_json& config, std::optional<ClientConfig>* out = nullptr)
{
    std::string error;
    auto loaded = ClientConfig::parse(config.dump(), "conf.json", &error);
    if (out) *out = loaded;
    if (loaded) {
        EXPECT_TRUE(error.empty());
    }
    return loaded ? "" : error;
}

// Loads the file that comes with the client and follows it through both steps of filling in.
TEST(ClientConfigTest, ShippedDemoFileLoadsInDropdownOrder)
{
    std::string error;
    auto config = ClientConfig::load(kvtest::assetDir() + "/config/demo.json", &error);
    ASSERT_TRUE(config) << error;
    std::vector<std::string> keys, names;
    for (const auto& u : config->universes) {
        keys.push_back(u.key);
        names.push_back(u.name);
    }
    // The order counts, not just the content, because a dropdown value is an index into this list.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"andromeda", "borealis", "cygnus", "draco", "eridani", "fornax", "gemini"}));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Andromeda", "Borealis", "Cygnus", "Draco", "Eridani", "Fornax", "Gemini"}));
    EXPECT_EQ(config->purchaseToken, "Quibsar");
    EXPECT_EQ(config->firstDemoKey(), "probeUrl") << "the shipped file needs --demo";

    // The web addresses are filled now, but the chat host still holds the placeholder, since the
    // chat port is passed separately.
    EXPECT_EQ(config->withDemo("http://127.0.0.1:4321").firstDemoKey(), "chat.host");
    ClientConfig demo = config->withDemo("http://127.0.0.1:4321").withDemoChat(5999);
    EXPECT_EQ(demo.firstDemoKey(), "");
    ASSERT_TRUE(demo.chat);
    EXPECT_EQ(demo.chat->port, 5999);
    EXPECT_EQ(demo.chat->domain, "karvost.localhost");
    // Only the placeholder is replaced, so each address keeps the path written behind it in the
    // file.
    EXPECT_EQ(demo.probeUrl, "http://127.0.0.1:4321/probe");
    EXPECT_EQ(demo.portalUrl, "http://127.0.0.1:4321");
    // universe() finds an entry by its key, independent of its position.
    EXPECT_EQ(demo.universe("draco")->endpoint, "http://127.0.0.1:4321/api/draco/");
    EXPECT_EQ(demo.universe("andromeda")->site, "http://127.0.0.1:4321/site/andromeda");
    EXPECT_EQ(demo.universe("fornax")->site, "") << "the last two universes have no web site";
    EXPECT_EQ(demo.universe("gemini")->site, "");
    EXPECT_EQ(demo.imageHost, "http://127.0.0.1:4321");
    EXPECT_EQ(demo.battleReportPage, "http://127.0.0.1:4321/battleReportMobile.php?id=");
    EXPECT_EQ(demo.demoVideo, "http://127.0.0.1:4321/video");
}

// Also adds an unknown key at the top level and one inside a universe; neither may cause an error
// or disturb the values around it.
TEST(ClientConfigTest, GoodFileKeepsEveryValueAndIgnoresUnknownKeys)
{
    ordered_json config = goodConfig();
    config["futureSetting"] = {{"nested", true}};
    config["universes"][3]["colour"] = 12;
    std::optional<ClientConfig> loaded;
    // An assertion and not an expectation, because the lines below dereference the configuration.
    ASSERT_EQ(load(config, &loaded), "");
    EXPECT_EQ(loaded->file, "conf.json");
    EXPECT_EQ(loaded->probeUrl, "http://probe.example/ping");
    EXPECT_EQ(loaded->portalUrl, "http://portal.example");
    EXPECT_EQ(loaded->imageHost, "http://img.example/commander/");
    EXPECT_EQ(loaded->battleReportPage, "http://www.example/report");
    EXPECT_EQ(loaded->demoVideo, "http://www.example/video");
    EXPECT_EQ(loaded->purchaseToken, "Token");
    ASSERT_EQ(loaded->universes.size(), 7u);
    EXPECT_EQ(loaded->universes[6].key, "u6");
    EXPECT_EQ(loaded->universes[6].name, "Name u6");
    EXPECT_EQ(loaded->universes[6].endpoint, "http://u6/");
    EXPECT_EQ(loaded->universes[1].site, "http://site.example/u1");
    // A universe without a site loads with an empty string, not with an error.
    EXPECT_EQ(loaded->universes[0].site, "");
    EXPECT_EQ(loaded->firstDemoKey(), "");
    // An unknown key gives null, so callers have to check before using the result.
    EXPECT_EQ(loaded->universe("nope"), nullptr);
}

// Each case spoils one thing in an otherwise valid document, so the message can have no other
// cause.
TEST(ClientConfigTest, EachBadKeyIsNamedWithTheFile)
{
    struct Case {
        std::function<void(ordered_json&)> spoil;
        std::string expected;
    };
    // The whole message is compared: the file, the path of the key with its index, and the reason.
    // The case with eight universes repeats the first one, yet the count is reported and not the
    // repeated key, so the count is checked first. For a key that does appear twice, the later
    // entry is the one named.
    const Case cases[] = {
        {[](auto& c) { c.erase("probeUrl"); }, "conf.json: missing key \"probeUrl\""},
        {[](auto& c) { c.erase("portalUrl"); }, "conf.json: missing key \"portalUrl\""},
        {[](auto& c) { c.erase("universes"); }, "conf.json: missing key \"universes\""},
        {[](auto& c) { c.erase("imageHost"); }, "conf.json: missing key \"imageHost\""},
        {[](auto& c) { c.erase("battleReportPage"); }, "conf.json: missing key \"battleReportPage\""},
        {[](auto& c) { c.erase("demoVideo"); }, "conf.json: missing key \"demoVideo\""},
        {[](auto& c) { c.erase("purchaseToken"); }, "conf.json: missing key \"purchaseToken\""},
        {[](auto& c) { c["probeUrl"] = 5; }, "conf.json: key \"probeUrl\" must be a string"},
        {[](auto& c) { c["portalUrl"] = nullptr; }, "conf.json: key \"portalUrl\" must be a string"},
        {[](auto& c) { c["imageHost"] = ordered_json::array(); }, "conf.json: key \"imageHost\" must be a string"},
        {[](auto& c) { c["battleReportPage"] = false; }, "conf.json: key \"battleReportPage\" must be a string"},
        {[](auto& c) { c["demoVideo"] = 1.5; }, "conf.json: key \"demoVideo\" must be a string"},
        {[](auto& c) { c["purchaseToken"] = ordered_json::object(); },
         "conf.json: key \"purchaseToken\" must be a string"},
        {[](auto& c) { c["universes"] = "all"; }, "conf.json: key \"universes\" must be an array"},
        {[](auto& c) { c["universes"].erase(6); },
         "conf.json: key \"universes\" must hold exactly 7 universes, it holds 6"},
        {[](auto& c) { c["universes"].push_back(c["universes"][0]); },
         "conf.json: key \"universes\" must hold exactly 7 universes, it holds 8"},
        {[](auto& c) { c["universes"][2] = "u2"; }, "conf.json: key \"universes[2]\" must be an object"},
        {[](auto& c) { c["universes"][0].erase("key"); }, "conf.json: missing key \"universes[0].key\""},
        {[](auto& c) { c["universes"][4].erase("name"); }, "conf.json: missing key \"universes[4].name\""},
        {[](auto& c) { c["universes"][6].erase("endpoint"); }, "conf.json: missing key \"universes[6].endpoint\""},
        {[](auto& c) { c["universes"][3]["key"] = 3; }, "conf.json: key \"universes[3].key\" must be a string"},
        {[](auto& c) { c["universes"][3]["name"] = true; }, "conf.json: key \"universes[3].name\" must be a string"},
        {[](auto& c) { c["universes"][5]["endpoint"] = 8; },
         "conf.json: key \"universes[5].endpoint\" must be a string"},
        {[](auto& c) { c["universes"][1]["site"] = 8; }, "conf.json: key \"universes[1].site\" must be a string"},
        {[](auto& c) { c["universes"][2]["endpoint"] = ""; },
         "conf.json: key \"universes[2].endpoint\" must not be empty"},
        {[](auto& c) { c["universes"][2]["key"] = "Draco"; },
         "conf.json: key \"universes[2].key\" must be lower case, got \"Draco\""},
        {[](auto& c) { c["universes"][5]["key"] = "u1"; }, "conf.json: key \"universes[5].key\": \"u1\" appears twice"},
        {[](auto& c) { c = ordered_json::array(); }, "conf.json: the top level must be a JSON object"},
        {[](auto& c) { c["chat"] = "xmpp.example"; }, "conf.json: key \"chat\" must be an object"},
        {[](auto& c) { c["chat"].erase("host"); }, "conf.json: missing key \"chat.host\""},
        {[](auto& c) { c["chat"]["domain"] = ""; }, "conf.json: key \"chat.domain\" must not be empty"},
        {[](auto& c) { c["chat"].erase("roomsDomain"); }, "conf.json: missing key \"chat.roomsDomain\""},
        {[](auto& c) { c["chat"]["port"] = "5222"; },
         "conf.json: key \"chat.port\" must be a whole number from 0 to 65535"},
        {[](auto& c) { c["chat"]["port"] = -1; },
         "conf.json: key \"chat.port\" must be a whole number from 0 to 65535"},
        {[](auto& c) { c["chat"]["port"] = 70000; },
         "conf.json: key \"chat.port\" must be a whole number from 0 to 65535"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, since spoiling changes it in place. The chat section is
        // included so that the chat cases have something to remove or alter.
        ordered_json config = withChat(goodConfig());
        c.spoil(config);
        EXPECT_EQ(load(config), c.expected);
    }
}

// Walks through the states of the section: absent, complete, switched off by port 0, and waiting
// for the demo's host and port.
TEST(ClientConfigTest, TheChatSectionIsOptionalAndTheDemoFillsItIn)
{
    std::optional<ClientConfig> loaded;
    ASSERT_EQ(load(goodConfig(), &loaded), "");
    EXPECT_FALSE(loaded->chat) << "no section: no chat";

    ASSERT_EQ(load(withChat(goodConfig()), &loaded), "");
    ASSERT_TRUE(loaded->chat);
    EXPECT_EQ(loaded->chat->host, "xmpp.example");
    EXPECT_EQ(loaded->chat->port, 5222);
    EXPECT_EQ(loaded->chat->domain, "game.example");
    EXPECT_EQ(loaded->chat->roomsDomain, "rooms.game.example");
    // Filling in goes by the placeholder in the host, so a configured server keeps its name even
    // when a demo port is passed.
    EXPECT_EQ(loaded->withDemoChat(4000).chat->host, "xmpp.example") << "not the demo's: left alone";

    ordered_json off = withChat(goodConfig());
    // Port 0 is within the accepted range and gives no error; with a real host it means that the
    // loaded configuration has no chat.
    off["chat"]["port"] = 0;
    ASSERT_EQ(load(off, &loaded), "");
    EXPECT_FALSE(loaded->chat) << "port 0 off the demo: no chat";

    ordered_json demo = withChat(goodConfig());
    // With the placeholder as host, the same port 0 does not drop the section at loading. It waits
    // for withDemoChat(), which here supplies port 4000 and the local address.
    demo["chat"]["host"] = "{demo}";
    demo["chat"]["port"] = 0;
    ASSERT_EQ(load(demo, &loaded), "");
    EXPECT_EQ(loaded->firstDemoKey(), "chat.host");
    ClientConfig filled = loaded->withDemoChat(4000);
    EXPECT_EQ(filled.chat->host, "127.0.0.1");
    EXPECT_EQ(filled.chat->port, 4000);
    EXPECT_EQ(filled.firstDemoKey(), "");
    EXPECT_FALSE(loaded->withDemoChat(0).chat) << "the demo has no chat server: no chat";
}

// Two failures before any key is looked at: a file that can't be opened and one whose JSON breaks
// off. Both messages begin with the full path.
TEST(ClientConfigTest, UnreadableOrBrokenFilesAreNamed)
{
    std::string dir = kvtest::makeTempDir("karvost-config");
    std::string error;
    EXPECT_FALSE(ClientConfig::load(dir + "/absent.json", &error));
    EXPECT_EQ(error, dir + "/absent.json: cannot read the file");

    // The stream is a temporary, so it is closed at the end of this statement and the text is on
    // disk before load() reads it.
    std::ofstream(dir + "/broken.json") << "{\"probeUrl\": ";
    EXPECT_FALSE(ClientConfig::load(dir + "/broken.json", &error));
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the beginning of the text. The parser's own explanation after it is left open.
    EXPECT_EQ(error.rfind(dir + "/broken.json: not valid JSON: ", 0), 0u) << error;
    // The JSON library starts its messages with this tag, which must not reach the user.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
}

// Puts the placeholder in one value at a time, so firstDemoKey() has to look at each of them, the
// optional site included. The "x{demo}" case shows that it needn't stand at the start of the
// value.
TEST(ClientConfigTest, DemoPlaceholderIsFoundWhereverItIs)
{
    struct Case {
        std::function<void(ordered_json&)> place;
        std::string key;
    };
    const Case cases[] = {
        {[](auto& c) { c["portalUrl"] = "{demo}"; }, "portalUrl"},
        {[](auto& c) { c["universes"][4]["endpoint"] = "{demo}/api/u4/"; }, "universes[4].endpoint"},
        {[](auto& c) { c["universes"][0]["site"] = "{demo}/site"; }, "universes[0].site"},
        {[](auto& c) { c["imageHost"] = "{demo}/img/"; }, "imageHost"},
        {[](auto& c) { c["battleReportPage"] = "x{demo}"; }, "battleReportPage"},
        {[](auto& c) { c["demoVideo"] = "{demo}/v"; }, "demoVideo"},
    };
    for (const auto& c : cases) {
        ordered_json config = goodConfig();
        c.place(config);
        std::optional<ClientConfig> loaded;
        ASSERT_EQ(load(config, &loaded), "");
        EXPECT_EQ(loaded->firstDemoKey(), c.key);
        // After filling in, the search finds nothing, so the value found above was really
        // replaced.
        EXPECT_EQ(loaded->withDemo("http://127.0.0.1:9").firstDemoKey(), "");
    }
    ordered_json twice = goodConfig();
    twice["probeUrl"] = "{demo}/a/{demo}";
    std::optional<ClientConfig> loaded;
    ASSERT_EQ(load(twice, &loaded), "");
    EXPECT_EQ(loaded->withDemo("http://h:1").probeUrl, "http://h:1/a/http://h:1");
}

}  // namespace
