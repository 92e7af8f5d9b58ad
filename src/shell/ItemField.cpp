/*
 * Turns single values of a JSON reply into the plain types a record keeps; a value of the wrong
 * kind surfaces as the read error of JsonValue.
 */
#include "shell/ItemField.h"

#include <spdlog/spdlog.h>

#include "platform/SaturatingMath.h"

int ItemField::integer(const kv::JsonValue& value) { return kv::saturatingToInt(value.asInt()); }

std::string ItemField::text(const kv::JsonValue& value)
{
    if (value.isNull()) throw kv::JsonReadError("text read from null");
    std::string form = value.text();
    if (form.size() > kMaxText) form.resize(kMaxText);
    return form;
}

bool ItemField::flag(const kv::JsonValue& value) { return value.asBool(); }

bool ItemField::zeroOneFlag(const kv::JsonValue& value)
{
    // Objects and arrays skip the text comparison and go straight to asBool. So 1 and "1" give
    // true, 0 and "0" give false, while 2 matches neither and fails in asBool.
    if (!value.isObject() && !value.isArray()) {
        std::string form = value.text();
        if (form == "0") return false;
        if (form == "1") return true;
    }
    return value.asBool();
}

bool ItemField::zeroFlag(const kv::JsonValue& value)
{
    // Unlike zeroOneFlag, a 1 gets no special treatment: it reaches asBool and fails there.
    if (!value.isObject() && !value.isArray() && value.text() == "0") return false;
    return value.asBool();
}

int ItemField::optionalCount(const kv::JsonValue& value) { return value.isNull() ? 0 : integer(value); }

void ItemField::logObject(const char* heading, const kv::JsonValue& object)
{
    if (!spdlog::should_log(spdlog::level::debug)) return;
    if (heading && *heading)
        spdlog::debug("{} {}", heading, object.dump());
    else
        spdlog::debug("{}", object.dump());
}
