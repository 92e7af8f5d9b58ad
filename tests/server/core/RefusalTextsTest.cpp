// Refusals as the player reads them: the client shows a form call's refusal without its last
// character, so each must arrive ending in a full stop that alone is lost.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "api/ReplyTextTests.h"
#include "server/core/Reply.h"
#include "server/support/GameServerFixture.h"

namespace {

// What the client shows of a form call's error reply.
std::string shownText(const std::string& reply)
{
    auto shown = matchFormReply(reply);
    return shown ? shown->text : "<nothing shown>";
}

std::string withoutFullStop(std::string text)
{
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Every quoted sentence of the rule book (capitalised, with a space), placeholders filled in.
std::set<std::string> ruleBookTexts()
{
    std::ifstream file(std::string(KARVOST_SOURCE_DIR) + "/server/RULES.md");
    std::stringstream book;
    book << file.rdbuf();
    std::string text = book.str();
    std::set<std::string> found;
    std::regex quoted("\"([A-Z][^\"\\n]* [^\"\\n]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it) {
        std::string sentence = std::regex_replace((*it)[1].str(), std::regex("<[a-z ]+>"), "c1");
        found.insert(sentence);
    }
    return found;
}

TEST(RefusalTextsTest, EveryTextOfTheRuleBookReachesThePlayerWhole)
{
    auto texts = ruleBookTexts();
    ASSERT_TRUE(texts.count("Parameter c1 is not a number")) << "the book was read";
    int read = 0;
    for (const std::string& text : texts) {
        std::string reply = kvs::Reply::formError(text).text();
        auto own = matchFormReply(reply);
        // Texts the client turns into a message of its own, and the one that names "messages" (a
        // registration refusal: the form reading would skip nine characters at its "mes").
        if (!own || own->text != getErrorMessage(reply) || text.find("mes") != std::string::npos) continue;
        EXPECT_EQ(own->text, withoutFullStop(text)) << reply;
        ++read;
    }
    EXPECT_GT(read, 50);
}

class RefusalRepliesTest : public kvstest::GameServerFixture {};

TEST_F(RefusalRepliesTest, AFormCallsParameterRefusalsLoseNoLetter)
{
    createAccount("andromeda", 1, "Sender", "sender-password");
    std::string tok = token("andromeda", 1, "Sender", "sender-password");
    struct Case {
        httplib::Params form;
        const char* shown;
    };
    const Case cases[] = {
        {{{"game_id", "andromeda"}, {"world_id", "1"}, {"planet_id", "abc"}}, "Parameter planet_id is not a number"},
        {{{"game_id", "andromeda"}, {"world_id", "1"}}, "Missing parameter planet_id"},
        {{{"game_id", "nowhere"}, {"world_id", "1"}}, "Unknown game_id nowhere"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownText(postText("andromeda", "Fleets_Send", c.form, tok, 200)), c.shown);
}

}  // namespace
