/*
 * Formats a recycling batch as labelled lines and tells whether it is ready.
 */
#include "store/RecycleBatchText.h"

namespace {

std::string whole(const kv::JsonValue& value) { return std::to_string(value.asInt()); }

}  // namespace

// Zero seconds left still counts as waiting; only a negative time is ready.
bool RecycleBatchText::ready(const kv::JsonValue& record) { return record["left_time"].asInt() < 0; }

std::string RecycleBatchText::timeForm(long long s)
{
    // Parts are not padded: 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds, so
    // "1:2:5".
    return std::to_string(s / 3600) + ":" + std::to_string(s / 60 - s / 3600 * 60) + ":" + std::to_string(s % 60);
}

std::string RecycleBatchText::of(const kv::JsonValue& record)
{
    long long left = record["left_time"].asInt();
    std::string text = left < 0 ? "Timeleft: - \n" : "Timeleft: " + timeForm(left) + "\n";
    text += "Autodrop: " + timeForm(record["auto_drop_left_time"].asInt()) + "\n";
    text += "Recycling: " + whole(record["recycle"]) + "\n";
    text += "Metal: " + whole(record["metal"]) + "\n";
    text += "Crystal: " + whole(record["crystal"]) + "\n";
    text += "Gas: " + whole(record["gas"]) + "\n";
    return text;
}
