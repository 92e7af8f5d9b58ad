/*
 * Checks how the chat server's configuration is made from a template. Values become Lua literals,
 * render puts them in place of @NAME@ marks, and any mark it cannot fill makes it return nothing
 * and set an error. The last test takes the real template through the same path with values built
 * from the options.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/chat/ChatServerOptions.h"
#include "server/chat/ProsodyConfig.h"

namespace {

using kvs::ProsodyConfig;

TEST(ProsodyConfigTest, ValuesAreLuaLiteralsThatCannotChangeTheFile)
{
    struct Case {
        std::string text;
        std::string literal;
    };
    // A line break becomes the three-digit decimal escape \010, so the literal stays on one line.
    // The brackets and dashes pass unchanged because inside a quoted Lua string they neither end
    // it nor start a comment.
    for (const Case& c :
         {Case{"plain", R"("plain")"}, Case{"quote\" end", R"("quote\" end")"}, Case{"back\\slash", R"("back\\slash")"},
          Case{"line\nbreak", R"("line\010break")"}, Case{"]] --[[", R"("]] --[[")"}})
        EXPECT_EQ(ProsodyConfig::luaString(c.text), c.literal) << c.text;
}

TEST(ProsodyConfigTest, RenderFillsEveryPlaceholderAndRefusesUnknownOnes)
{
    std::string error;
    EXPECT_EQ(ProsodyConfig::render("a = @A@; b = { @B@ }", {{"A", "1"}, {"B", "\"x\""}}, error),
              std::optional<std::string>("a = 1; b = { \"x\" }"));
    EXPECT_FALSE(ProsodyConfig::render("a = @A@; c = @C@", {{"A", "1"}}, error));
    EXPECT_EQ(error, "no value for @C@");
    // A mark that is opened but not closed is refused too, even though A has a value.
    EXPECT_FALSE(ProsodyConfig::render("a = @A", {{"A", "1"}}, error));
}

TEST(ProsodyConfigTest, TheShippedTemplateRendersWithOurValues)
{
    kvs::ChatServerOptions options;
    options.dataDir = "/tmp/chat";
    options.verifyUrl = "http://127.0.0.1:5000/api/";
    std::ifstream in(options.filesDir + "/" + ProsodyConfig::templateFile);
    ASSERT_TRUE(in) << options.filesDir;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto config = ProsodyConfig::render(text.str(), ProsodyConfig::values(options, 5222), error);
    // Stops here on failure, since the loop below dereferences the result.
    ASSERT_TRUE(config) << error;
    for (const char* line : {"c2s_ports = { 5222 }", "pidfile = \"/tmp/chat/prosody.pid\"",
                             "karvost_verify_url = \"http://127.0.0.1:5000/api/\"", "karvost_max_occupants = 3",
                             "VirtualHost \"karvost.localhost\"", "Component \"rooms.karvost.localhost\" \"muc\"",
                             "authentication = \"karvost\"", "allow_registration = false"})
        EXPECT_NE(config->find(line), std::string::npos) << line;
}

}  // namespace
