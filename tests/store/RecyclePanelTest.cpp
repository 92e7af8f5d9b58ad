// The recycling panel in the headless client against a scripted server: its door, its poll, the
// batch rows and the form for a new batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Node.h"
#include "store/RecycleBatchText.h"
#include "store/RecyclePanelController.h"
#include "support/LoggedInClientTest.h"

namespace {

using nlohmann::ordered_json;

// The yields come from whole-number division: a scrap of 500 gives 200 metal, 100 crystal and 100
// gas. A left time of -1 stands for a batch that is ready, which the panel shows as "-" with a GET
// button.
ordered_json batch(int id, long long left, long long drop, int scrap = 500)
{
    return {{"id", id},         {"left_time", left},      {"auto_drop_left_time", drop},
            {"recycle", scrap}, {"metal", scrap * 2 / 5}, {"crystal", scrap / 5},
            {"gas", scrap / 5}, {"planet_id", "12"}};
}

// Starting from an explicit array matters for an empty list: it dumps as "[]", where a default
// JSON value would dump as "null".
std::string table(const std::vector<ordered_json>& batches)
{
    ordered_json reply = ordered_json::array();
    for (const auto& b : batches) reply.push_back(b);
    return reply.dump();
}

class RecyclePanelTest : public kvtest::LoggedInClientTest {
protected:
    // The planet view of Brine (the second planet), and the panel opened from its scrap panel.
    void openPanel()
    {
        // The ids are deliberately unlike the positions: chosenPlanetID is an index, so 1 selects
        // Brine, whose id 14 is what the forms must send.
        logIn({{.id = "12", .name = "Aurora"}, {.id = "14", .name = "Brine", .scrap = 900}});
        // World 2 is set before the panel sends anything, so the expected forms carry world_id 2.
        network->server = "2";
        shell->chosenPlanetID = 1;
        shell->ChangeView(shell->gameView, shell->planetView);
        // The requests made by logging in and changing the view are answered and then forgotten,
        // so that the tests count from the opening of the panel on.
        answered();
        server.clearRequests();
        click("openRecyclePanel");
        answered();
    }
    // Rows in child order. A row already queued for destruction can still hang under the content
    // node, so it is skipped; otherwise a rebuilt list would seem to hold old and new rows
    // together.
    std::vector<kv::Node*> rows() const
    {
        std::vector<kv::Node*> out;
        for (const auto& child : find("recyclePanel/Window/RecycleScroll/Content/contentField")->children())
            if (!child->destroyQueued()) out.push_back(child.get());
        return out;
    }
    // The table poll, the collecting and the adding share one server method and differ in their
    // "type" field, so the calls are counted by that field. Each comparison adds 0 or 1.
    std::size_t tableCalls() const
    {
        std::size_t n = 0;
        for (const auto& call : callsTo("Dev_Recycling")) n += call.formValue("type") == "getProcessesTable";
        return n;
    }
    static std::string info(kv::Node* row) { return row->find("batchInfo")->text()->text(); }
    static std::string label(kv::Node* row) { return row->findDescendant("batchButtonText")->text()->text(); }
};

TEST_F(RecyclePanelTest, TheScrapPanelOpensItAndItAsksEverySecondWhileShown)
{
    if (!ready()) GTEST_SKIP();
    openPanel();
    EXPECT_TRUE(shown("recyclePanel"));
    ASSERT_EQ(tableCalls(), 1u) << "at once";
    EXPECT_EQ(callsTo("Dev_Recycling")[0].form,
              (kv::FormFields{{"game_id", "borealis"}, {"world_id", "2"}, {"type", "getProcessesTable"}}));
    server.clearRequests();
    // The opening request was just forgotten, so three calls are due, at one, two and three
    // seconds. The extra 0.05 keeps the third from depending on rounding at the exact end of the
    // interval.
    client->advance(3.05);
    settle();
    EXPECT_EQ(tableCalls(), 3u);

    click("closeRecyclePanel");
    EXPECT_FALSE(shown("recyclePanel"));
    // Forgetting the requests after the close leaves just those that a poll still running would
    // send.
    server.clearRequests();
    client->advance(3);
    settle();
    EXPECT_EQ(tableCalls(), 0u) << "not while closed";

    // The log-out closes it too.
    click("openRecyclePanel");
    shell->onResetLogOut.fire();
    EXPECT_FALSE(find("recyclePanel")->active());
}

TEST_F(RecyclePanelTest, EachReplyLaysTheBatchesOutFromTheTop)
{
    if (!ready()) GTEST_SKIP();
    // The table is scripted before the panel opens, so that the first poll already gets these
    // three batches.
    script.set("Dev_Recycling", {200, table({batch(7, -1, 86000), batch(8, 59, 90000), batch(9, 3725, 86399)})});
    openPanel();
    auto& panel = *RecyclePanelController::instance;
    // Two replies after one request: each starts again at the top.
    panel.onTable(*kv::JsonValue::parse(table({batch(7, -1, 86000), batch(8, 59, 90000), batch(9, 3725, 86399)})));
    client->frame();
    auto all = rows();
    ASSERT_EQ(all.size(), 3u);
    // Rows are 275 apart, starting at 1050. Had the second reply carried on below the first one's
    // rows, the first position read here would be lower.
    const float positions[] = {1050, 775, 500};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(all[k]->anchoredPosition().y, positions[k]) << k;
    EXPECT_EQ(all[0]->name(), "RecycleBatch_7");
    EXPECT_EQ(label(all[0]), "GET");
    // An rfind that may match only at position 0 is a test for a prefix. 86000 seconds are 23
    // hours (82800), 53 minutes (3180) and 20 seconds, and the negative left time is printed as a
    // dash.
    EXPECT_EQ(info(all[0]).rfind("Timeleft: - \nAutodrop: 23:53:20\n", 0), 0u) << info(all[0]);
    EXPECT_EQ(label(all[1]), "WAIT");
    EXPECT_EQ(info(all[1]).rfind("Timeleft: 0:0:59\n", 0), 0u) << info(all[1]);
    // 3725 seconds are 3600 + 120 + 5, shown as 1:2:5 without leading zeros. This row is compared
    // in full, so it also fixes the order of the resource lines.
    EXPECT_EQ(info(all[2]),
              "Timeleft: 1:2:5\nAutodrop: 23:59:59\nRecycling: 500\nMetal: 200\nCrystal: 100\nGas: 100\n");

    // An empty table is a valid reply and must remove the rows of the one before it.
    panel.onTable(*kv::JsonValue::parse("[]"));
    client->frame();
    EXPECT_TRUE(rows().empty());
}

TEST_F(RecyclePanelTest, TheFormChecksThePercentagesAndSendsThemInOrder)
{
    if (!ready()) GTEST_SKIP();
    openPanel();
    struct Case {
        const char* scrap;
        const char* metal;
        const char* crystal;
        const char* gas;
        const char* refusal;  // none: sent as typed
    };
    // Two checks are told apart by their message: a field that is no whole number, and percentages
    // that don't add up to 100. The fields 50.5, 30 and 19.5 do add up to 100 but are refused as
    // numbers. In the last case the sum goes beyond a signed 64-bit integer and must still be
    // refused as a wrong sum.
    const Case cases[] = {
        {"500", "50", "30", "20", nullptr},
        {"500", "50", "30", "30", RecyclePanelController::kSumMessage},
        {"500", "150", "0", "-50", nullptr},  // adds up to 100: the server judges the rest
        {"lots", "50", "30", "20", RecyclePanelController::kNumberMessage},
        {"500", "50.5", "30", "19.5", RecyclePanelController::kNumberMessage},
        {"500", "", "50", "50", RecyclePanelController::kNumberMessage},
        {"500", " 50", "30", "20", RecyclePanelController::kNumberMessage},
        {"500", "9223372036854775807", "9223372036854775807", "2", RecyclePanelController::kSumMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.metal) + "/" + c.crystal + "/" + c.gas + " of " + c.scrap);
        click("openAddBatch");
        EXPECT_TRUE(shown("addBatchPanel"));
        type("inScrap", c.scrap);
        type("inMetal", c.metal);
        type("inCrystal", c.crystal);
        type("inGas", c.gas);
        // Opening the form and typing are over by now, so what is recorded from here on belongs to
        // the press of the button.
        server.clearRequests();
        click("makeBatch");
        answered();
        // The panel keeps polling behind the form, so table requests can be mixed in; only those
        // of type "add" tell whether the form was sent.
        std::vector<kvtest::RecordedRequest> adds;
        for (const auto& call : callsTo("Dev_Recycling"))
            if (call.formValue("type") == "add") adds.push_back(call);
        if (c.refusal) {
            EXPECT_TRUE(adds.empty());
            EXPECT_TRUE(dialogShown());
            EXPECT_EQ(dialogText(), c.refusal);
            // No reply closes a refused form, so the test puts away the message and the form
            // itself before the next case opens it again.
            shell->DisableDynamicView();
            click("closeAddBatch");
            continue;
        }
        ASSERT_EQ(adds.size(), 1u);
        // The fields are compared in order and as the typed strings. The planet is Brine's 14,
        // taken from the current view, as the form has no field for it.
        EXPECT_EQ(adds[0].form, (kv::FormFields{{"game_id", "borealis"},
                                                {"world_id", "2"},
                                                {"type", "add"},
                                                {"recycling", c.scrap},
                                                {"metal", c.metal},
                                                {"crystal", c.crystal},
                                                {"gas", c.gas},
                                                {"planet_id", "14"}}));
        EXPECT_FALSE(shown("addBatchPanel")) << "the form closes with the reply";
        EXPECT_EQ(tableCalls(), 1u) << "and the list is asked for again";
        shell->DisableDynamicView();
    }
}

TEST_F(RecyclePanelTest, TheRowButtonCollectsItsBatchOnTheCurrentPlanet)
{
    if (!ready()) GTEST_SKIP();
    script.set("Dev_Recycling", {200, table({batch(7, -1, 86000), batch(8, 59, 90000)})});
    openPanel();
    ASSERT_EQ(rows().size(), 2u);
    // Batch 8 still reads WAIT and batch 7 reads GET. Both are pressed, because the panel leaves
    // it to the server to decide whether a batch can be collected.
    for (const char* row : {"RecycleBatch_8", "RecycleBatch_7"}) {
        server.clearRequests();
        // Each row has a button of this same name, so the full path through the row is needed to
        // reach the right one.
        kv::Node* button =
            find("recyclePanel/Window/RecycleScroll/Content/contentField/" + std::string(row) + "/getRecycleButton");
        ASSERT_TRUE(button) << row;
        client->click(button->addressPath());
        answered();
        auto calls = callsTo("Dev_Recycling");
        // At least two calls are asked for, not exactly two, since the regular poll may add more
        // while the replies are handled.
        ASSERT_GE(calls.size(), 2u) << row;
        // Cutting off the prefix turns "RecycleBatch_8" into "8", the id the form must send.
        std::string id = std::string(row).substr(std::string("RecycleBatch_").size());
        // The records name planet 12, yet 14 is expected: the planet comes from the current view
        // and not from the batch.
        EXPECT_EQ(calls[0].form,
                  (kv::FormFields{
                      {"game_id", "borealis"}, {"world_id", "2"}, {"id", id}, {"type", "get"}, {"planet_id", "14"}}))
            << "sent whatever the button reads";
        EXPECT_EQ(calls[1].formValue("type"), "getProcessesTable") << "the list follows the reply";
    }
}

TEST(RecycleFormTest, TimesAndNumbers)
{
    struct Time {
        long long seconds;
        const char* shown;
    };
    // Hours are not wrapped into days: 90061 seconds are 25 hours, 1 minute and 1 second. The
    // parts are not padded with zeros either, so 59 seconds read 0:0:59.
    for (const auto& [seconds, shown] :
         {Time{3725, "1:2:5"}, Time{59, "0:0:59"}, Time{0, "0:0:0"}, Time{86399, "23:59:59"}, Time{90061, "25:1:1"}})
        EXPECT_EQ(RecycleBatchText::timeForm(seconds), shown) << seconds;
    EXPECT_EQ(RecyclePanelController::wholeNumber("-50"), -50);
    // The whole text must be a plain decimal number. A leading plus, a trailing space, hex or
    // exponent form is refused, and so are twenty nines, which don't fit into 64 bits.
    for (const char* bad : {"", "+5", "5 ", "0x10", "1e3", "99999999999999999999"})
        EXPECT_FALSE(RecyclePanelController::wholeNumber(bad)) << bad;
}

TEST(RecycleFormTest, ABatchRecordThatIsNoBatchIsUnreadable)
{
    // The first record lacks left_time, the second has a word in its place and the third has an
    // object where the scrap amount belongs. Each must throw rather than yield a text with a
    // made-up value.
    for (const char* record :
         {R"({"id":1,"auto_drop_left_time":5,"recycle":1,"metal":1,"crystal":1,"gas":1})",
          R"({"id":1,"left_time":"soon","auto_drop_left_time":5,"recycle":1,"metal":1,"crystal":1,"gas":1})",
          R"({"id":1,"left_time":5,"auto_drop_left_time":5,"recycle":{"a":1},"metal":1,"crystal":1,"gas":1})"})
        EXPECT_THROW(RecycleBatchText::of(*kv::JsonValue::parse(record)), kv::JsonReadError) << record;
}

}  // namespace
