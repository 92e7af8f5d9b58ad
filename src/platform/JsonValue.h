#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kv {

// Thrown by a read that cannot be satisfied (missing key, index out of range, a text that is not
// the number asked for, a non-boolean read as boolean). CallbackGuard catches it: the callback
// stops there and the failure is logged once.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed JSON value whose object members keep the order the server wrote them. Cheap to copy:
// copies share the document.
class JsonValue {
public:
    using Document = nlohmann::ordered_json;

    JsonValue();  // null
    static std::optional<JsonValue> parse(const std::string& text);
    static JsonValue fromDocument(Document document);

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // Number of members of an object or elements of an array; 0 for anything else.
    std::size_t count() const;
    bool has(const std::string& key) const;

    JsonValue operator[](const std::string& key) const;  // throws JsonReadError when absent
    JsonValue at(std::size_t position) const;            // i-th member or element; throws

    // Members of an object as (key, value) in order; empty for non-objects.
    std::vector<std::pair<std::string, JsonValue>> members() const;
    // Elements of an array in order; empty for non-arrays.
    std::vector<JsonValue> elements() const;

    // The text form: a string unchanged, an integer in decimal, a boolean "True"/"False", null
    // empty, an array "array[...]"-like text holding the word array, an object its compact JSON.
    std::string text() const;
    // Whole number from a number or a decimal text; throws JsonReadError otherwise.
    long long asInt() const;
    double asDouble() const;
    bool asBool() const;  // only from a JSON boolean; throws otherwise

    // Compact JSON text without spaces.
    std::string dump() const;
    const Document& document() const;

private:
    JsonValue(std::shared_ptr<const Document> root, const Document* node);
    std::shared_ptr<const Document> m_root;
    const Document* m_node;
};

}  // namespace kv
