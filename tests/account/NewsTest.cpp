// The news panel of the main menu: the text made of the server's HTML, and replies it cannot read.
#include <string>

#include <gtest/gtest.h>

#include "account/News.h"
#include "account/NewsReply.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"
#include "support/ScriptedClientTest.h"

namespace {

// Only the exact break tag with the space and slash becomes a newline; other tags vanish, so a
// heading and a paragraph run together. Entities stay as they are, a lone closing bracket is
// dropped, and an unclosed tag takes the rest of the text with it. The case with a break inside
// another tag yields "c", as it does when breaks are replaced before tags are stripped; the other
// way round, "bc" would be left.
TEST(NewsText, HtmlBecomesPlainLines)
{
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<p>Alpha<br />Beta</p>", "Alpha\nBeta"},
        {"<h1>Title</h1><p>Body &amp; more</p>", "TitleBody &amp; more"},
        {"a > b", "a  b"},
        {"kept <unclosed tag and the rest", "kept "},
        {"two<br /><br />breaks", "two\n\nbreaks"},
        {"<br/>not the line-break tag", "not the line-break tag"},
        {"<a<br />b>c", "c"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsReply::plainText(c.html), c.text) << c.html;
}

class NewsTest : public kvtest::ScriptedClientTest {
protected:
    std::string newsText() const { return textOf("NewsText"); }
    // Earlier requests are dropped before the click, so callsTo() afterwards counts this fetch
    // alone.
    void fetch(const std::string& reply)
    {
        script.set("News_Fetch", {200, reply});
        server.clearRequests();
        client->click("menuView/Window/NewsPanel/getNews");
        settle();
    }
};

TEST_F(NewsTest, TheNewsButtonAsksForOneItemOfEveryUniverseAndShowsItsText)
{
    if (!ready()) GTEST_SKIP();
    shell->EnableMenuView();
    fetch(R"([{"id":3,"title":"Hello","content":"<p>Welcome<br />Commander</p>","date":"2026-05-01 12:00:00"}])");
    auto calls = callsTo("News_Fetch");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].queryValue("game_id"), "mobile");
    EXPECT_EQ(calls[0].queryValue("limit"), "1");
    // The request must carry no world at all, not merely an empty one.
    EXPECT_FALSE(calls[0].queryValue("world_id"));
    EXPECT_EQ(newsText(), "Welcome\nCommander");
}

TEST_F(NewsTest, AReplyWithoutTheItemOrItsContentLeavesTheText)
{
    if (!ready()) GTEST_SKIP();
    shell->EnableMenuView();
    fetch(R"([{"content":"<b>First</b>"}])");
    // A known text is put there first, so that "unchanged" can be told from "never filled".
    ASSERT_EQ(newsText(), "First");
    for (const char* reply : {"[]", R"([{"title":"no content"}])", R"({"message":"down"})"}) {
        fetch(reply);
        // Shows that the request did go out; without it, a button that did nothing would pass as
        // well.
        EXPECT_EQ(callsTo("News_Fetch").size(), 1u) << reply;
        EXPECT_EQ(newsText(), "First") << reply;
        EXPECT_EQ(find("menuView/Window/NewsPanel")->behaviour<News>()->parsedJSON, "First") << reply;
    }
}

}  // namespace

namespace {

TEST_F(NewsTest, AReplyForADestroyedNewsPanelDoesNothing)
{
    if (!ready()) GTEST_SKIP();
    shell->EnableMenuView();
    kvtest::LogCapture log;
    script.set("News_Fetch", {200, R"([{"content":"<p>Too late</p>"}])"});
    client->click("getNews");
    kv::Node* panel = find("NewsPanel");
    ASSERT_TRUE(panel);
    // Destroyed between the click and settle(), so the reply arrives when the object that asked
    // for it no longer exists.
    client->scene->destroy(panel);
    settle();
    EXPECT_EQ(callsTo("News_Fetch").size(), 1u) << "the request went out and its reply came back";
    EXPECT_EQ(find("NewsText"), nullptr);
    EXPECT_EQ(log.count("News_Fetch: reply handler stopped"), 0) << log.text();
}

}  // namespace
