#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A parsed JSON value whose object members keep the order the server wrote them, and are found by
// key through a hash index (objects of more than a few members), so reading a reply by key costs
// in proportion to the reply, however many members an object has. Cheap to copy: copies share the
// document. No value is nested deeper than kMaxDepth, so nothing that walks one
// (dump, text, the handlers that read it) can run out of stack on what a server sent.
class JsonValue {
public:
    using Document = nlohmann::ordered_json;

    // Arrays and objects inside each other; no reply of the game comes near it.
    static constexpr std::size_t kMaxDepth = 128;

    JsonValue();  // null
    // Empty when `text` is not JSON or is nested deeper than kMaxDepth.
    static std::optional<JsonValue> parse(const std::string& text);
    // Throws std::invalid_argument for a document nested deeper than kMaxDepth.
    static JsonValue fromDocument(Document document);
    // How deeply the arrays and objects of `text` nest, read without parsing (0 for a scalar);
    // right for any valid JSON text, and stops counting once past `limit`.
    static std::size_t nestingDepth(std::string_view text, std::size_t limit);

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

    // The document copies share, with its key indexes.
    struct Root;

private:
    JsonValue(std::shared_ptr<const Root> root, const Document* node);
    // The member of an object node by key, or null.
    const Document* member(const std::string& key) const;

    std::shared_ptr<const Root> m_root;
    const Document* m_node;
};

}  // namespace kv
