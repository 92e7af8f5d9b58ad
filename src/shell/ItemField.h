#pragma once

#include <cstddef>
#include <string>

#include "platform/JsonValue.h"

// The conversions the economy records use to read one value of a fetch reply. Each throws
// kv::JsonReadError when the value is not of the kind asked for: the reply that carries it is
// invalid (the callback that reads it stops).
class ItemField {
public:
    // The longest text a record keeps; a server text beyond it is cut, so that no label is handed
    // a page.
    static constexpr std::size_t kMaxText = 256;

    // The value's text form parsed as a decimal whole number (a JSON number or a numeric text),
    // saturated to the range of int.
    static int integer(const kv::JsonValue& value);
    // The value's text form (a null has none, which fails).
    static std::string text(const kv::JsonValue& value);
    // A JSON boolean.
    static bool flag(const kv::JsonValue& value);
    // Text form "0" false, "1" true; otherwise a JSON boolean.
    static bool zeroOneFlag(const kv::JsonValue& value);
    // Text form "0" false; otherwise a JSON boolean.
    static bool zeroFlag(const kv::JsonValue& value);
    // A null gives 0; otherwise as integer.
    static int optionalCount(const kv::JsonValue& value);

    // Writes the record's log line ("BUILDING INFO" and the object's JSON) when debug lines are
    // kept; the JSON text is only made then.
    static void logObject(const char* heading, const kv::JsonValue& object);
};
