#pragma once

#include <string>

#include "platform/JsonValue.h"
#include "shell/LanguageManager.h"

// The ranking reply ("Dev_Ranking") as the ranking panel shows it: a heading, then one block per
// commander of the array "commander".
class RankingText {
public:
    static constexpr const char* kHeading = textId("TOP COMMANDERS\n\n");

    // The whole text; only the heading when the reply has no "commander".
    static std::string of(const kv::JsonValue& reply);
    // One commander's block; a missing key throws kv::JsonReadError like every reply read.
    static std::string block(const kv::JsonValue& commander);
};
