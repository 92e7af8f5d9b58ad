/*
 * Requests the pages and pictures that the server gives out besides its game methods, over a real
 * connection to a server with its own new database. Pictures are compared byte by byte with the
 * files they come from. Battle reports are filed straight into the database through a second
 * connection and then read back as pages, which checks the escaping and who may find them. Each
 * group also asks for things that must not be found.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "server/DemoServer.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/rules/BattleReporting.h"
#include "support/TestPaths.h"

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so a caller should check for that before comparing.
std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class WebRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvs::ServerOptions options;
        // A new directory for each test, so no report or account carries over from another.
        options.dbPath = kvtest::makeTempDir("kvs-web") + "/demo.sqlite";
        options.imageDir = imageDir_;
        server_ = std::make_unique<kvs::DemoServer>(options);
        ASSERT_TRUE(server_->start());
        client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    }

    std::string imageDir_ = std::string(KARVOST_ASSET_DIR) + "/images/commander";
    std::unique_ptr<kvs::DemoServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(WebRoutesTest, CommanderPicturesAreServedUnderBothAddressForms)
{
    std::string seven = fileBytes(imageDir_ + "/7.png");
    // Without this check a missing picture would be compared as an empty body.
    ASSERT_FALSE(seven.empty());
    // The second form has a double slash and a long path, and the server has to find the picture
    // by the number at its end.
    for (const char* path : {"/images/commander/7.png",
                             "/images/commander//game_dev/img/v2.0/img/commanderShips/thumbs/commanderShip_7.png"}) {
        auto result = client_->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << path;
        // The comparison is made inside EXPECT_TRUE so that a failure does not print the whole
        // picture.
        EXPECT_TRUE(result->body == seven) << path;
    }
    EXPECT_TRUE(client_->Get("/images/commander/12.png")->body == fileBytes(imageDir_ + "/12.png"));
    // 13 and 0 lie just outside the numbered pictures, x is no number at all.
    for (const char* missing : {"/images/commander/13.png", "/images/commander/0.png", "/images/commander/x.png"}) {
        auto result = client_->Get(missing);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << missing;
    }
}

TEST_F(WebRoutesTest, PagesOfTheUniversesReportsAndVideo)
{
    auto site = client_->Get("/site/fornax");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->status, 200);
    EXPECT_NE(site->body.find("<h1>Fornax</h1>"), std::string::npos);
    EXPECT_NE(site->body.find("World 4"), std::string::npos);
    EXPECT_EQ(client_->Get("/site/nowhere")->status, 404);

    // No report is found by a number, or by anything but a filed report's public id.
    for (const char* path :
         {"/battle-report?id=42&game_id=andromeda&world_id=1&lang=en",
          "/battle-report42&game_id=andromeda&world_id=1&lang=en",
          "/battleReportMobile.php?id=42&game_id=andromeda&world_id=1&lang=en", "/battle-report?id=<script>"}) {
        auto report = client_->Get(path);
        ASSERT_TRUE(report) << path;
        EXPECT_EQ(report->status, 404) << path;
        // The last path carries a tag in its id, which the error page must not repeat unescaped.
        EXPECT_EQ(report->body.find("<script>"), std::string::npos);
    }

    auto video = client_->Get("/video");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->get_header_value("Content-Type"), "text/html");
}

// A filed report on its page: for its own universe and world only, every stored text escaped.
TEST_F(WebRoutesTest, AReportIsShownForItsUniverseAndWorldOnly)
{
    // Declared outside the block because the id is needed after the connection and its transaction
    // are closed.
    std::optional<std::string> id;
    {
        auto db = kvs::Database::open(server_->options().dbPath);
        ASSERT_TRUE(db);
        kvs::Transaction write(*db, kvs::Transaction::Kind::Write);
        std::int64_t nobody[] = {0};
        // Names and details contain markup on purpose; the details even try to close a pre element
        // before opening a script. The time is 2026-01-01 00:00:00 UTC, as the page must print it.
        id = kvs::BattleReporting(*db).file({"fornax", 2, 3, 14, 7, "<b>Raider</b>", "Q&A", "attacker", 5,
                                             R"({"loot":[1,2,3],"note":"</pre><script>x</script>"})"},
                                            "Combat", "A battle. ", nobody, 1767225600);
        // The server reads through its own connection and finds the report only once it is
        // committed.
        ASSERT_TRUE(write.commit());
    }
    ASSERT_TRUE(id);
    // The second form has the id directly after the path with no question mark, and its upper-case
    // universe must match as well.
    for (const std::string path : {"/battleReportMobile.php?id=" + *id + "&game_id=fornax&world_id=2&lang=en",
                                   "/battle-report" + *id + "&game_id=FORNAX&world_id=2&lang=en"}) {
        auto page = client_->Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->body.find("&lt;b&gt;Raider&lt;/b&gt; against Q&amp;A at 3:14:7, 2026-01-01 00:00:00 UTC."),
                  std::string::npos)
            << page->body;
        EXPECT_NE(page->body.find("Won by &lt;b&gt;Raider&lt;/b&gt; after 5 rounds."), std::string::npos);
        EXPECT_EQ(page->body.find("<script>"), std::string::npos);
        EXPECT_EQ(page->body.find("<b>"), std::string::npos);
    }
    std::string guessed = *id;
    // Changes the last character to one that surely differs: 0 becomes 1, anything else becomes 0.
    guessed.back() = guessed.back() == '0' ? '1' : '0';
    // Each address differs from a working one in a single point: the world, the universe, a world
    // left out, or the id.
    for (const std::string path : {"/battleReportMobile.php?id=" + *id + "&game_id=fornax&world_id=1",
                                   "/battleReportMobile.php?id=" + *id + "&game_id=andromeda&world_id=2",
                                   "/battleReportMobile.php?id=" + *id + "&game_id=fornax",
                                   "/battleReportMobile.php?id=" + guessed + "&game_id=fornax&world_id=2"}) {
        auto page = client_->Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 404) << path;
    }
}

}  // namespace
