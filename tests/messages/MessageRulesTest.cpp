// What the messages read from a reply without a screen: the unread indicator's folders, the counts,
// a message's text and the battle report link.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "messages/FolderEntry.h"
#include "messages/MessageCounts.h"
#include "messages/ReportLink.h"
#include "platform/JsonValue.h"

namespace {

kv::JsonValue parsed(const std::string& text) { return *kv::JsonValue::parse(text); }

// A count reply with every folder at "new" 0 but `folder`, which has `fresh`.
std::string countsWith(const std::string& folder, const std::string& fresh)
{
    std::string reply = "{";
    for (int k = 0; k <= 11; ++k) {
        std::string code = std::to_string(k);
        reply += (k ? "," : "") + ("\"" + code + "\":{\"new\":") + (code == folder ? fresh : "0") + ",\"total\":4}";
    }
    return reply + "}";
}

TEST(UnreadIndicatorTest, OnlyTheCountedFoldersLightTheIcon)
{
    struct Case {
        const char* folder;
        const char* fresh;
        bool unread;
    };
    const Case cases[] = {
        {"1", "0", false},     // nothing unread anywhere
        {"10", "1", true},     // arena reports count
        {"1", "\"2\"", true},  // a count sent as text counts as well
        {"3", "5", true},     {"9", "1", true},  {"11", "7", true}, {"2", "1", true},
        {"4", "1", true},     {"5", "1", true},  {"7", "3", false},  // payments do not count
        {"0", "9", false},                                           // nor sent messages, the wall or feedback
        {"6", "9", false},    {"8", "9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageCounts::hasUnread(parsed(countsWith(c.folder, c.fresh))), c.unread)
            << "folder " << c.folder << " new " << c.fresh;
}

TEST(UnreadIndicatorTest, TheWindowCountsTheCountedFoldersInItsOrder)
{
    std::string reply = R"({"0":{"new":9},"1":{"new":1},"2":{"new":2},"3":{"new":"3"},"4":{"new":4},"5":{"new":5},)"
                        R"("6":{"new":9},"7":{"new":9},"8":{"new":9},"9":{"new":6},"10":{"new":7},"11":{"new":8}})";
    EXPECT_EQ(MessageCounts::unread(parsed(reply)), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(UnreadIndicatorTest, ACountReplyThatIsNoCountIsUnreadable)
{
    for (const char* reply : {R"({"1":{"new":0}})", R"([])", R"(null)"})
        EXPECT_THROW(MessageCounts::hasUnread(parsed(reply)), kv::JsonReadError) << reply;
    EXPECT_THROW(MessageCounts::hasUnread(parsed(countsWith("3", "\"many\""))), kv::JsonReadError);
}

// A report message as the server writes it, in the JSON text the window reads it from.
std::string reportText(const std::string& id)
{
    nlohmann::ordered_json message = "Battle at 1:2:3. <a href=\"/battleReport.php?id=" + id + "\">Report</a>";
    return message.dump();
}

TEST(ReportLinkTest, TheIdBetweenThePageNameAndTheClosingQuoteMakesTheLink)
{
    const std::string page = "http://reports.test/battleReportMobile.php?id=";
    struct Case {
        std::string fullMsg;
        std::string link;
    };
    const Case cases[] = {
        {reportText("9f3ac2"), page + "9f3ac2&game_id=borealis&world_id=2&lang=en"},
        // An id can neither add nor split parameters of the page address.
        {reportText("7&world_id=9"), page + "7%26world_id%3D9&game_id=borealis&world_id=2&lang=en"},
        {"\"no report in here at all\"", "NO LINK"},
        {"\"batt\"", "NO LINK"},                           // shorter than the ten characters after it
        {"\"Report at the end: battleRe\"", "NO LINK"},    // "batt" only within the last ten
        {"\"battleReport.php?id=12345 and no end\"", ""},  // the id never ends: no address
        {"\"battleReport.php\"xx", ""},                    // the id would start past the end
    };
    for (const auto& c : cases) EXPECT_EQ(ReportLink::of(c.fullMsg, page, "borealis", "2"), c.link) << c.fullMsg;
}

TEST(FolderEntryTest, AMessageShowsItsJsonTextAndKeepsAWholeNumberId)
{
    auto entry = FolderEntry::read(parsed(R"({"id":12,"text_message":"Line one\nsaid \"hi\""})"));
    EXPECT_EQ(entry.id, "12");
    EXPECT_EQ(entry.text, R"("Line one\nsaid \"hi\"")") << "the text as the server wrote it in JSON";
    EXPECT_EQ(FolderEntry::read(parsed(R"({"id":"x1","text_message":7})")).id, "") << "no id to name a row by";
    EXPECT_EQ(FolderEntry::read(parsed(R"({"text_message":7})")).text, "7");
    EXPECT_THROW(FolderEntry::read(parsed(R"({"id":3})")), kv::JsonReadError);
}

}  // namespace
