/*
 * Parses JSON into a document that is fixed once built, and reads it through light values, each a
 * shared pointer to the root plus a pointer to one node inside it. A text passes the depth check,
 * then the parser's events go to a builder, and `fromDocument` moves the result into a root and
 * indexes its large objects. Lookups and the conversions to text, numbers and booleans then work
 * on the node in place. A value taken from another shares its root, so it stays valid after the
 * first one is gone.
 */
#include "platform/JsonValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

using Document = JsonValue::Document;
using Members = Document::object_t;
// Positions of an object's members by key.
using KeyIndex = std::unordered_map<std::string, std::size_t>;

// Objects up to this size are searched member by member, faster than hashing their keys.
constexpr std::size_t kIndexedFrom = 9;

}  // namespace

struct JsonValue::Root {
    Document document;
    // The key index of every object of kIndexedFrom members or more, by its members (which stay
    // where they are: the document is never changed once it has a root).
    std::unordered_map<const Members*, KeyIndex> keys;
};

namespace {

// One shared root holding a null document, made on first use, so that default values need no
// document of their own and `m_node` has something to point at.
const std::shared_ptr<const JsonValue::Root>& nullRoot()
{
    static const auto root = std::make_shared<const JsonValue::Root>();
    return root;
}

// Builds the document as the parser reads it, keeping the members' order. The library's own
// builder looks each new key up among the members before it, which costs the square of an
// object's size; this one looks up in a hash of the keys once an object is larger than a few. A key
// given twice keeps its first place and takes its last value, as the library does.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Document& root) : m_root(root) {}

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(Document::number_integer_t value) { return place(value); }
    bool number_unsigned(Document::number_unsigned_t value) { return place(value); }
    bool number_float(Document::number_float_t value, const std::string&) { return place(value); }
    bool string(std::string& value) { return place(std::move(value)); }
    bool binary(Document::binary_t& value) { return place(std::move(value)); }
    // The container is put in its final place first and filled there, so closing it needs no more
    // than dropping the stack entry.
    bool start_object(std::size_t)
    {
        m_open.push_back({placed(Document::value_t::object), {}});
        return true;
    }
    bool key(std::string& key)
    {
        Open& object = m_open.back();
        // The cast reaches the plain vector under the ordered map, whose `emplace_back` appends
        // without searching for the key again.
        auto& members = static_cast<Members::Container&>(object.node->get_ref<Members&>());
        std::size_t at = members.size();
        // The hash starts when a key arrives at an object that already has 8 members (8 + 1 >= 9):
        // those 8 are entered first, then the new key. From then on `keys` is not empty and every
        // later key goes through it.
        if (!object.keys.empty() || members.size() + 1 >= kIndexedFrom) {
            if (object.keys.empty())
                for (std::size_t i = 0; i < members.size(); ++i) object.keys.emplace(members[i].first, i);
            // For a known key `try_emplace` changes nothing and returns the old position; a new
            // key gets the current size, which is where it is appended below.
            at = object.keys.try_emplace(key, members.size()).first->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == key) at = i;
        }
        // The null holds the place until the value arrives. In {"a":1,"b":2,"a":3} the second "a"
        // finds position 0, adds nothing, and its 3 overwrites the 1.
        if (at == members.size()) members.emplace_back(std::move(key), nullptr);
        // Taken after the append, since a growing vector moves its members and would leave an
        // earlier pointer dangling.
        m_member = &members[at].second;
        return true;
    }
    bool end_object()
    {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        m_open.push_back({placed(Document::value_t::array), {}});
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&)
    {
        // Returning false makes `sax_parse` report failure, which `parse` turns into an empty
        // result rather than an exception.
        return false;
    }

private:
    // A container still being filled. Its `keys` stay empty while the object is small enough to be
    // searched member by member, and for an array.
    struct Open {
        Document* node;
        KeyIndex keys;
    };

    template <class Value>
    bool place(Value&& value)
    {
        placed(std::forward<Value>(value));
        return true;
    }
    // Where a new value goes: the root, the end of the open array, or the member whose key came last.
    // Pointers into an open container stay valid: nothing is added to it while a child is open.
    template <class Value>
    Document* placed(Value&& value)
    {
        if (m_open.empty()) {
            m_root = Document(std::forward<Value>(value));
            return &m_root;
        }
        Document& parent = *m_open.back().node;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Document::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *m_member = Document(std::forward<Value>(value));
        return m_member;
    }

    Document& m_root;
    std::vector<Open> m_open;
    Document* m_member = nullptr;
};

// Read failures name the kind of value, never its content: replies may carry tokens.
std::string kindOf(const Document& node)
{
    switch (node.type()) {
        case Document::value_t::null:
            return "null";
        case Document::value_t::object:
            return "an object";
        case Document::value_t::array:
            return "an array";
        case Document::value_t::string:
            return "a text";
        case Document::value_t::boolean:
            return "a boolean";
        case Document::value_t::number_integer:
        case Document::value_t::number_unsigned:
            return "a whole number";
        case Document::value_t::number_float:
            return "a fractional number";
        default:
            return "an unreadable value";
    }
}

template <typename Number>
std::string decimal(Number value)
{
    // Room enough for either use: a 64-bit integer takes at most 20 characters and the shortest
    // form of a double at most 24, so the conversion cannot run out of space.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// std::from_chars takes a leading '-' but not a '+'; "+-5" is no number.
std::optional<std::string_view> withoutPlus(std::string_view text)
{
    if (text.empty() || text.front() != '+') return text;
    // Only one plus is removed: "++5" becomes "+5", which `from_chars` then refuses.
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
    return text;
}

template <typename Number>
std::optional<Number> readAll(std::string_view text)
{
    Number value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12abc" stops at 'a' and is refused, as are an empty text,
    // leading or trailing blanks, and a value too large for the type.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<long long> wholeFromText(std::string_view text)
{
    auto digits = withoutPlus(text);
    if (!digits) return std::nullopt;
    return readAll<long long>(*digits);
}

std::optional<double> fractionalFromText(std::string_view text)
{
    auto number = withoutPlus(text);
    if (!number) return std::nullopt;
    // The sign is skipped only for the look at the first character; the conversion below still
    // gets it. "-.5" passes, while "-inf" and "--5" fail on 'i' and on the second '-'.
    std::string_view digits = number->substr(!number->empty() && number->front() == '-' ? 1 : 0);
    // from_chars also takes "inf", "nan" and the like; only plain decimals are numbers here.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    return readAll<double>(*number);
}

std::optional<long long> wholeFromFloat(double value)
{
    // 2^63 is exact as a double; everything below it fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    // The range is lopsided as in two's complement: -2^63 is accepted, 2^63 is not. Converting a
    // double outside it would be undefined behaviour, so this must come before the cast.
    if (value < -limit || value >= limit) return std::nullopt;
    return static_cast<long long>(value);
}

// The depth of a document, walked with a stack of its own.
std::size_t documentDepth(const Document& document)
{
    std::size_t deepest = 0;
    // Each entry carries the number of containers around the node. A bare number thus has depth 0,
    // [] has 1 and [[1]] has 2.
    std::vector<std::pair<const Document*, std::size_t>> pending{{&document, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        // One level too many settles the matter, so for a deeper document the result is just
        // kMaxDepth + 1.
        if (deepest > JsonValue::kMaxDepth) break;
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// The key indexes of a document's large objects, walked with a stack of its own.
std::unordered_map<const Members*, KeyIndex> keyIndexes(const Document& document)
{
    std::unordered_map<const Members*, KeyIndex> indexes;
    std::vector<const Document*> pending{&document};
    while (!pending.empty()) {
        const Document* node = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (node->is_object() && node->size() >= kIndexedFrom) {
            const auto& object = node->get_ref<const Members&>();
            const auto& members = static_cast<const Members::Container&>(object);
            // The key is the address of the members, so the document must already be where it will
            // stay when this runs.
            KeyIndex& index = indexes[&object];
            index.reserve(members.size());
            for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
        }
        for (const auto& child : *node) pending.push_back(&child);
    }
    return indexes;
}

}  // namespace

// Counts open brackets in the raw text without checking that it is valid JSON. Returns the deepest
// level, or limit + 1 as soon as the limit is passed.
std::size_t JsonValue::nestingDepth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside strings are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

JsonValue::JsonValue() : m_root(nullRoot()), m_node(&m_root->document) {}

JsonValue::JsonValue(std::shared_ptr<const Root> root, const Document* node) : m_root(std::move(root)), m_node(node) {}

std::optional<JsonValue> JsonValue::parse(const std::string& text)
{
    // Checked before parsing, so that no deep reply is ever built (or walked, or freed).
    if (nestingDepth(text, kMaxDepth) > kMaxDepth) return std::nullopt;
    Document document;
    DocumentBuilder builder(document);
    // The last argument asks for strict parsing: anything but whitespace after the document makes
    // it fail.
    if (!Document::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true)) return std::nullopt;
    return fromDocument(std::move(document));
}

JsonValue JsonValue::fromDocument(Document document)
{
    // Guards documents built in code; a parsed text has met the same limit before it gets here.
    if (documentDepth(document) > kMaxDepth) throw std::invalid_argument("JSON document nested too deeply");
    auto root = std::make_shared<Root>();
    root->document = std::move(document);
    root->keys = keyIndexes(root->document);
    // Fetched in a step of its own because `root` is moved from in the next call, whose arguments
    // have no fixed order of evaluation.
    const Document* node = &root->document;
    return JsonValue(std::move(root), node);
}

// Needs an object node, which the callers check first. Returns null for a missing key; large
// objects go through their hash index, the others through a search of the members.
const JsonValue::Document* JsonValue::member(const std::string& key) const
{
    const auto& members = m_node->get_ref<const Members&>();
    if (members.size() >= kIndexedFrom) {
        auto index = m_root->keys.find(&members);
        if (index != m_root->keys.end()) {
            auto found = index->second.find(key);
            // The index holds positions, so the member is reached by an offset from the start of
            // the object.
            return found == index->second.end() ? nullptr : &(members.begin() + found->second)->second;
        }
    }
    auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
}

bool JsonValue::isNull() const { return m_node->is_null(); }
bool JsonValue::isObject() const { return m_node->is_object(); }
bool JsonValue::isArray() const { return m_node->is_array(); }
bool JsonValue::isString() const { return m_node->is_string(); }
bool JsonValue::isNumber() const { return m_node->is_number(); }
bool JsonValue::isBool() const { return m_node->is_boolean(); }

// The test matters because the library reports size 1 for a single text, number or boolean, which
// count as 0 here.
std::size_t JsonValue::count() const { return m_node->is_object() || m_node->is_array() ? m_node->size() : 0; }

bool JsonValue::has(const std::string& key) const { return m_node->is_object() && member(key) != nullptr; }

// A missing key throws, whereas a key present with null returns a null value; `has` is true for
// the latter too.
JsonValue JsonValue::operator[](const std::string& key) const
{
    if (!m_node->is_object()) throw JsonReadError("key \"" + key + "\" read from " + kindOf(*m_node));
    const Document* found = member(key);
    if (!found) throw JsonReadError("missing key \"" + key + "\"");
    return JsonValue(m_root, found);
}

// Works on objects as well, giving the value of the member at that place in document order. The
// position must be below `count`.
JsonValue JsonValue::at(std::size_t position) const
{
    if (!m_node->is_object() && !m_node->is_array())
        throw JsonReadError("position " + std::to_string(position) + " read from " + kindOf(*m_node));
    if (position >= m_node->size()) {
        throw JsonReadError("position " + std::to_string(position) + " out of range (" +
                            std::to_string(m_node->size()) + " present)");
    }
    if (m_node->is_array()) return JsonValue(m_root, &(*m_node)[position]);
    const auto& members = m_node->get_ref<const Document::object_t&>();
    return JsonValue(m_root, &(members.begin() + static_cast<std::ptrdiff_t>(position))->second);
}

// Empty for anything but an object, without throwing; the values share this root, so copying them
// does not copy the document.
std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const
{
    std::vector<std::pair<std::string, JsonValue>> result;
    if (!m_node->is_object()) return result;
    const auto& members = m_node->get_ref<const Document::object_t&>();
    result.reserve(members.size());
    for (const auto& [key, value] : members) result.emplace_back(key, JsonValue(m_root, &value));
    return result;
}

std::vector<JsonValue> JsonValue::elements() const
{
    std::vector<JsonValue> result;
    if (!m_node->is_array()) return result;
    result.reserve(m_node->size());
    for (const auto& element : *m_node) result.push_back(JsonValue(m_root, &element));
    return result;
}

std::string JsonValue::text() const
{
    switch (m_node->type()) {
        case Document::value_t::string:
            return m_node->get_ref<const std::string&>();
        case Document::value_t::number_integer:
            return decimal(m_node->get<std::int64_t>());
        case Document::value_t::number_unsigned:
            return decimal(m_node->get<std::uint64_t>());
        // Shortest text that reads back as the same double: 1.5 -> "1.5", 0.1 -> "0.1".
        case Document::value_t::number_float:
            return decimal(m_node->get<double>());
        case Document::value_t::boolean:
            return m_node->get<bool>() ? "True" : "False";
        case Document::value_t::null:
            return "";
        case Document::value_t::array:
            // An array is marked by a prefix: [1,2] gives "array[1,2]", while an object gives its
            // bare JSON.
            return "array" + dump();
        default:
            return dump();
    }
}

// Accepts whatever stands for a whole number that fits: 7, 7.0, "7" and "+7" all give 7, while
// 7.5, "7.0" and null throw.
long long JsonValue::asInt() const
{
    std::optional<long long> value;
    switch (m_node->type()) {
        case Document::value_t::number_integer:
            return m_node->get<std::int64_t>();
        case Document::value_t::number_unsigned: {
            auto number = m_node->get<std::uint64_t>();
            // The parser stores whole numbers without a minus as unsigned, so most arrive here.
            // 9223372036854775807 still fits; one more leaves `value` empty and throws below.
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
                value = static_cast<long long>(number);
            break;
        }
        case Document::value_t::number_float:
            value = wholeFromFloat(m_node->get<double>());
            break;
        case Document::value_t::string:
            value = wholeFromText(m_node->get_ref<const std::string&>());
            break;
        default:
            break;
    }
    if (!value) throw JsonReadError("whole number read from " + kindOf(*m_node) + " that is not one");
    return *value;
}

double JsonValue::asDouble() const
{
    std::optional<double> value;
    // Every kind of number converts, but whole numbers beyond 2^53 may be rounded to the nearest
    // double.
    if (m_node->is_number()) value = m_node->get<double>();
    if (m_node->is_string()) value = fractionalFromText(m_node->get_ref<const std::string&>());
    if (!value) throw JsonReadError("number read from " + kindOf(*m_node) + " that is not one");
    return *value;
}

bool JsonValue::asBool() const
{
    // No conversion takes place: 1 and "true" throw as null does.
    if (!m_node->is_boolean()) throw JsonReadError("boolean read from " + kindOf(*m_node));
    return m_node->get<bool>();
}

std::string JsonValue::dump() const
{
    // Replacing bad UTF-8 keeps dump() from throwing on documents built in code.
    return m_node->dump(-1, ' ', false, Document::error_handler_t::replace);
}

// The reference points into the shared root, so it holds only while some value of that root is
// alive.
const JsonValue::Document& JsonValue::document() const { return *m_node; }

}  // namespace kv
