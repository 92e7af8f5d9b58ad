/*
 * Feeds literal JSON replies through a small parse helper into RankingText::of and compares the
 * whole returned text, so a changed label, blank line or order of blocks fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonValue.h"
#include "shell/RankingText.h"

namespace {

// A text that doesn't parse is reported with its content and replaced by a default JsonValue, so
// the helper doesn't dereference an empty result.
kv::JsonValue json(const std::string& text)
{
    auto parsed = kv::JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : kv::JsonValue();
}

TEST(RankingTextTest, OneBlockPerCommanderWithARaceLineForKnownRaces)
{
    // Ranks, race ids and points arrive both quoted and bare and must print alike. Race id 4 has
    // no known name, so its RACE line is left out, while an empty alliance keeps its line.
    auto reply = json(R"({"commander":[
        {"rank":1,"name":"Vex","race_id":"2","points":"9120","alliance":"Dusk"},
        {"rank":"2","name":"Orr","race_id":4,"points":77,"alliance":""}]})");
    EXPECT_EQ(RankingText::of(reply),
              "TOP COMMANDERS\n\n"
              "RANK: 1\nNAME: Vex\nRACE: Ossarins\nSCORE: 9120\nALLICANTE: Dusk\n\n"
              "RANK: 2\nNAME: Orr\nSCORE: 77\nALLICANTE: \n\n");
    EXPECT_EQ(RankingText::of(json(R"({"status":"ok"})")), "TOP COMMANDERS\n\n");
    EXPECT_EQ(RankingText::of(json(R"({"commander":[{"rank":1,"name":"A","race_id":"1","points":0,
        "alliance":"x"},{"rank":2,"name":"B","race_id":"3","points":0,"alliance":"y"}]})")),
              "TOP COMMANDERS\n\n"
              "RANK: 1\nNAME: A\nRACE: Confederation\nSCORE: 0\nALLICANTE: x\n\n"
              "RANK: 2\nNAME: B\nRACE: Pellari\nSCORE: 0\nALLICANTE: y\n\n");
}

}  // namespace
