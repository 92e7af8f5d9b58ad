#pragma once

#include <string>

#include "platform/JsonValue.h"

// What a row of the recycling panel says about one batch record of the table reply: its times
// ("left_time" negative once the batch is ready), its scrap and what it yields. A key missing, or a
// number that is no whole number, throws kv::JsonReadError.
class RecycleBatchText {
public:
    static bool ready(const kv::JsonValue& record);
    static std::string of(const kv::JsonValue& record);
    // Seconds as hours:minutes:seconds without leading zeros (3725 reads 1:2:5).
    static std::string timeForm(long long s);
};
