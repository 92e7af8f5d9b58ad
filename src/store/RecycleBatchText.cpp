/*
 * Formats one batch record as the six lines of a recycling row, and tells from the sign of its
 * remaining time whether it is ready.
 */
#include "store/RecycleBatchText.h"
#include "shell/LanguageManager.h"

namespace {

// Going through asInt makes a value that is no whole number throw instead of being shown.
std::string whole(const kv::JsonValue& value) { return std::to_string(value.asInt()); }

}  // namespace

bool RecycleBatchText::ready(const kv::JsonValue& record) { return record["left_time"].asInt() < 0; }

std::string RecycleBatchText::timeForm(long long s)
{
    // Minutes are the total minutes less those in whole hours: 7384 gives 2, 123 - 120 = 3 and 4,
    // so "2:3:4".
    return std::to_string(s / 3600) + ":" + std::to_string(s / 60 - s / 3600 * 60) + ":" + std::to_string(s % 60);
}

std::string RecycleBatchText::of(const kv::JsonValue& record)
{
    long long left = record["left_time"].asInt();
    std::string text = tr("Timeleft: ") + (left < 0 ? "- " : timeForm(left)) + "\n";
    text += tr("Autodrop: ") + timeForm(record["auto_drop_left_time"].asInt()) + "\n";
    text += tr("Recycling: ") + whole(record["recycle"]) + "\n";
    text += tr("Metal: ") + whole(record["metal"]) + "\n";
    text += tr("Crystal: ") + whole(record["crystal"]) + "\n";
    text += tr("Gas: ") + whole(record["gas"]) + "\n";
    return text;
}
