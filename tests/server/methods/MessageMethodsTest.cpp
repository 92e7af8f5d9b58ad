// The message folders through HTTP as the client calls them: counts, the newest fifty marked read
// as they are listed, and a battle report's link.
#include <gtest/gtest.h>

#include <string>

#include "server/db/Transaction.h"
#include "server/rules/BattleReporting.h"
#include "server/support/GameServerFixture.h"

namespace {

using nlohmann::ordered_json;

class MessageMethodsTest : public kvstest::GameServerFixture {
protected:
    void SetUp() override
    {
        // The base class has to set up first, since the account and the token are made with its
        // helpers.
        GameServerFixture::SetUp();
        reader = createAccount("andromeda", 1, "Reader", "reader-pass-1");
        readerToken = token("andromeda", 1, "Reader", "reader-pass-1");
    }
    // Writes a message row directly, with a chosen folder and time. Nothing is said about it being
    // read, so it counts as new until a listing marks it. The number n appears in all three texts,
    // which lets a test recognise the message.
    void letter(int folder, int n, std::int64_t created)
    {
        execute("INSERT INTO messages (account_id, folder, created, subject, text, full_text) VALUES (" +
                std::to_string(reader.id) + ", " + std::to_string(folder) + ", " + std::to_string(created) +
                ", 'Note " + std::to_string(n) + "', 'Text " + std::to_string(n) + "', 'Full " + std::to_string(n) +
                "')");
    }
    std::string fetch(const std::string& action, const std::string& type)
    {
        return getText("andromeda", "Player_Messages_fetch",
                       {{"game_id", "andromeda"}, {"world_id", "1"}, {"action", action}, {"type", type}}, readerToken);
    }

    Account reader;
    std::string readerToken;
};

TEST_F(MessageMethodsTest, CountsEveryFolderAndListingMarksTheNewestFiftyRead)
{
    std::int64_t t = clock_->now();
    // Note n is dated t - 1000 + n, so a higher number is newer: Note 55 is the newest, the fifty
    // listed run down to Note 6, and Notes 1 to 5 stay unread.
    for (int n = 1; n <= 55; ++n) letter(4, n, t - 1000 + n);
    letter(1, 100, t - 5);
    letter(1, 101, t - 5);
    auto counts = ordered_json::parse(fetch("", ""));
    ASSERT_EQ(counts.size(), 12u);
    int folder = 0;
    // The keys must be 0 to 11 in ascending order, and folders without messages are present too,
    // as folder 3 shows below.
    for (const auto& [key, value] : counts.items()) EXPECT_EQ(key, std::to_string(folder++));
    EXPECT_EQ(counts["4"], ordered_json::parse(R"({"new":55,"total":55})"));
    EXPECT_EQ(counts["1"], ordered_json::parse(R"({"new":2,"total":2})"));
    EXPECT_EQ(counts["3"], ordered_json::parse(R"({"new":0,"total":0})"));

    auto listed = ordered_json::parse(fetch("viewMessages", "4"));
    ASSERT_EQ(listed.size(), 50u);
    EXPECT_EQ(listed[0].at("subject"), "Note 55") << "newest first";
    EXPECT_EQ(listed[49].at("subject"), "Note 6");
    EXPECT_EQ(kvstest::keysOf(listed[0]),
              (std::vector<std::string>{"id", "subject", "date", "text_message", "full_message"}));
    // Note 55 is dated t - 945, which is 15 minutes 45 seconds before the clock's time of midnight
    // on 1 January 2026.
    EXPECT_EQ(listed[0].at("date"), "2025-12-31 23:44:15");
    EXPECT_EQ(listed[0].at("text_message"), "Text 55");
    counts = ordered_json::parse(fetch("", ""));
    EXPECT_EQ(counts["4"], ordered_json::parse(R"({"new":5,"total":55})")) << "the five oldest wait unread";
    EXPECT_EQ(counts["1"].at("new"), 2) << "other folders untouched";

    // Same second: the later message first.
    auto personal = ordered_json::parse(fetch("viewMessages", "1"));
    EXPECT_EQ(personal[0].at("subject"), "Note 101");
}

TEST_F(MessageMethodsTest, AnUnknownFolderOrActionIsRefused)
{
    // Folders run from 0 to 11, so 12 and -1 lie just outside the range; x and the empty string
    // are not numbers at all.
    for (const char* type : {"12", "-1", "x", ""})
        EXPECT_EQ(fetch("viewMessages", type), R"({"success":false,"message":"Unknown folder."})") << type;
    EXPECT_EQ(fetch("deleteAll", "1"), R"({"success":false,"message":"Unknown action."})");
}

TEST_F(MessageMethodsTest, AReportMessageEndsWithTheOnlyLinkTheClientFinds)
{
    auto db = kvs::Database::open(options_.dbPath);
    ASSERT_TRUE(db);
    std::optional<std::string> publicId;
    {
        // The report is filed on the test's own connection and committed before the fetch, because
        // SQLite does not show uncommitted rows to other connections.
        kvs::Transaction write(*db, kvs::Transaction::Kind::Write);
        std::int64_t recipients[] = {reader.id, 0};
        // The sentence is passed in with a small b and comes out as "Battlecruiser". With the
        // small letter kept, the first "batt" in the text would be the ship and not the link, and
        // the client would cut out the wrong characters.
        publicId = kvs::BattleReporting(*db).file(
            {"andromeda", 1, 1, 2, 3, "battlecruiser", "Reader", "defender", 4, "{}"}, "Combat at 1:2:3",
            "battlecruiser against Reader at 1:2:3. ", recipients, clock_->now());
        ASSERT_TRUE(write.commit());
    }
    ASSERT_TRUE(publicId);
    EXPECT_EQ(publicId->size(), 32u);
    EXPECT_EQ(publicId->find_first_not_of("0123456789abcdef"), std::string::npos);
    auto reports = ordered_json::parse(fetch("viewMessages", "3"));
    ASSERT_EQ(reports.size(), 1u);
    std::string full = reports[0].at("full_message");
    EXPECT_EQ(full,
              "Battlecruiser against Reader at 1:2:3. <a href=\"/battleReport.php?id=" + *publicId + "\">Report</a>");
    // As the client reads it: in the JSON text, 20 characters after the first "batt", up to the
    // escaped quote.
    std::string text = reports[0].at("full_message").dump();
    // The search is case-sensitive, so it skips "Battlecruiser" and stops at
    // "battleReport.php?id=", which is exactly 20 characters long. The id follows and ends at the
    // backslash that dump puts before the closing quote of href.
    std::size_t at = text.find("batt");
    EXPECT_EQ(text.substr(at + 20, text.find('\\', at + 20) - at - 20), *publicId);
}

}  // namespace
