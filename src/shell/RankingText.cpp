/*
 * Builds the ranking panel's text as one string: of() starts with the translated heading and
 * appends block() for each commander in reply order.
 */
#include "shell/RankingText.h"
#include "shell/LanguageManager.h"

std::string RankingText::block(const kv::JsonValue& commander)
{
    std::string block = "RANK: " + commander["rank"].text() + "\n";
    block += "NAME: " + commander["name"].text() + "\n";
    std::string race = commander["race_id"].text();
    // An id other than 1, 2 or 3 adds no RACE line, so that block is one line shorter.
    if (race == "1") block += "RACE: Confederation\n";
    if (race == "2") block += "RACE: Ossarins\n";
    if (race == "3") block += "RACE: Pellari\n";
    block += "SCORE: " + commander["points"].text() + "\n";
    block += "ALLICANTE: " + commander["alliance"].text() + "\n";
    block += "\n";
    return block;
}

std::string RankingText::of(const kv::JsonValue& reply)
{
    std::string text = tr(kHeading);
    if (!reply.has("commander")) return text;
    for (const auto& commander : reply["commander"].elements()) text += block(commander);
    return text;
}
