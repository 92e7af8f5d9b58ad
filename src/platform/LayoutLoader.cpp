/*
 * Turns layout XML into trees of nodes, for whole screens and for templates that are stamped out
 * repeatedly. A build takes the parsed document from a cache or reads the file, checks its outer
 * shape, then a Builder walks the elements recursively and attaches components, behaviours and
 * children. An included template goes back through the same build entry, so it shares the cache,
 * while a per-thread counter limits how deep such nesting goes. Inside the walk problems travel as
 * a thrown Failure with a text offset; at the edge they become a LayoutError with file and line,
 * and the caller gets null. Instantiating a template clones a prototype that is built on first
 * use, which skips the XML walk for later copies.
 */
#include "platform/LayoutLoader.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include "platform/Behaviour.h"
#include "platform/BehaviourRegistry.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace kv {

std::string LayoutError::describe() const { return file + ":" + std::to_string(line) + ": " + message; }

namespace {

// Not derived from std::exception: buildFrom catches exactly this type, so other exceptions pass
// through it to the caller.
struct Failure {
    // Byte offset into the XML text, turned into a line number only when the failure is reported;
    // negative when there is no position.
    std::ptrdiff_t offset;
    std::string message;
};

// Reads one file's elements into nodes; throws Failure at the first thing it cannot use.
class Builder {
public:
    // The depth counts files being built inside each other on this thread, the current one
    // included, so the outermost file gets 1.
    Builder(const Resources& resources, const BehaviourRegistry& registry, const LayoutLoader& loader, int depth)
        : m_resources(resources), m_registry(registry), m_loader(loader), m_depth(depth)
    {
    }

    // The returned tree is owned by the caller; when a Failure is thrown, the partly built nodes
    // are destroyed as the stack unwinds.
    std::unique_ptr<Node> buildNode(const pugi::xml_node& element);

private:
    void applyRect(Node& node, const pugi::xml_node& element);
    void addComponent(Node& node, const pugi::xml_node& element);
    void addBehaviour(Node& node, const pugi::xml_node& element);
    std::unique_ptr<Node> include(const pugi::xml_node& element);

    // The references must outlive the builder, which holds for the single buildFrom call it lives
    // in.
    const Resources& m_resources;
    const BehaviourRegistry& m_registry;
    const LayoutLoader& m_loader;
    int m_depth;
};

// Carries the offset of the element rather than of the attribute, so a bad attribute in an element
// spread over several lines is reported at the element's start.
[[noreturn]] void fail(const pugi::xml_node& at, std::string message)
{
    throw Failure{at.offset_debug(), std::move(message)};
}

// Space-separated words of a text, without the cost of a stream (templates are built for every row).
template <typename Fn>
void forEachWord(std::string_view text, Fn fn)
{
    // Each pass skips blanks, then takes the run up to the next blank. The views handed to fn
    // point into the caller's text and are valid only as long as that text is.
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) i++;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') i++;
        // Trailing blanks leave an empty run at the end, which is not a word; an empty or blank
        // text therefore makes no call at all.
        if (i > start) fn(text.substr(start, i - start));
    }
}

// Reads exactly count numbers or fails, so callers may index the result without checking. A
// missing attribute reads as empty text and fails too, which is why optional ones are tested
// before the call.
std::vector<float> numbers(const pugi::xml_node& at, const pugi::xml_attribute& attr, std::size_t count)
{
    std::vector<float> out;
    out.reserve(count);
    forEachWord(attr.value(), [&](std::string_view word) {
        float value = 0;
        // from_chars ignores the locale, so the decimal mark is a point on every machine.
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be consumed: "12px" parses as 12 but stops before "px", and is
        // refused.
        if (ec != std::errc{} || end != word.data() + word.size())
            fail(at, std::string("attribute ") + attr.name() + ": '" + std::string(word) + "' is not a number");
        out.push_back(value);
    });
    if (out.size() != count)
        fail(at, std::string("attribute ") + attr.name() + " wants " + std::to_string(count) + " numbers, got '" +
                     attr.value() + "'");
    return out;
}

float number(const pugi::xml_node& at, const pugi::xml_attribute& attr) { return numbers(at, attr, 1)[0]; }

Vec2 vec2(const pugi::xml_node& at, const pugi::xml_attribute& attr)
{
    auto v = numbers(at, attr, 2);
    return {v[0], v[1]};
}

// Only the two lower-case words count; "True", "1" and an empty value all fail.
bool boolean(const pugi::xml_node& at, const pugi::xml_attribute& attr)
{
    std::string v = attr.value();
    if (v == "true") return true;
    if (v == "false") return false;
    fail(at, std::string("attribute ") + attr.name() + " must be true or false, got '" + v + "'");
}

// Value 0 to 15 of a hex digit in either case, or -1 for any other character, which the caller
// must test before combining digits.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a '#' form or four plain numbers. For example "#f80" widens to "ff8800", gains "ff" for
// alpha, and gives 255, 136, 0, 255 divided by 255, about 1, 0.533, 0, 1.
Color color(const pugi::xml_node& at, const pugi::xml_attribute& attr)
{
    std::string v = attr.value();
    if (!v.empty() && v[0] == '#') {
        std::string hex = v.substr(1);
        if (hex.size() == 3 || hex.size() == 4) {
            std::string wide;
            // Doubling a digit spreads the short form over the full range: 'f' becomes "ff" (255)
            // and '8' becomes "88" (136).
            for (char c : hex) wide += std::string(2, c);
            hex = wide;
        }
        // Without an alpha part the colour is opaque. This also completes the three-digit form,
        // which has just been widened to six.
        if (hex.size() == 6) hex += "ff";
        if (hex.size() == 8) {
            float channel[4];
            for (int i = 0; i < 4; i++) {
                int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) fail(at, "bad colour '" + v + "'");
                channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            return {channel[0], channel[1], channel[2], channel[3]};
        }
        fail(at, "bad colour '" + v + "' (want #RGB, #RGBA, #RRGGBB or #RRGGBBAA)");
    }
    // No leading '#': the numbers are used as they are, without the division by 255, so "1 0.5 0
    // 1" is the scale to write.
    auto c = numbers(at, attr, 4);
    return {c[0], c[1], c[2], c[3]};
}

// Two corners as fractions of the parent, with y growing upwards: "top-left" sits at x 0, y 1.
// Equal min and max on an axis pin it to a point; different values stretch it.
struct AnchorPreset {
    Vec2 min, max;
};

// Built once, on the first call, and shared from then on; the iterators applyRect takes from it
// stay valid because the map is const.
const std::map<std::string, AnchorPreset>& anchorPresets()
{
    static const std::map<std::string, AnchorPreset> presets = {
        {"top-left", {{0, 1}, {0, 1}}},
        {"top", {{0.5f, 1}, {0.5f, 1}}},
        {"top-right", {{1, 1}, {1, 1}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}},
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}}},
        {"bottom-left", {{0, 0}, {0, 0}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}}},
        {"bottom-right", {{1, 0}, {1, 0}}},
        {"stretch", {{0, 0}, {1, 1}}},
        {"stretch-top", {{0, 1}, {1, 1}}},
        {"stretch-middle", {{0, 0.5f}, {1, 0.5f}}},
        {"stretch-bottom", {{0, 0}, {1, 0}}},
        {"stretch-left", {{0, 0}, {0, 1}}},
        {"stretch-center", {{0.5f, 0}, {0.5f, 1}}},
        {"stretch-right", {{1, 0}, {1, 1}}},
    };
    return presets;
}

// "center" and "middle-center" name the same alignment.
const std::map<std::string, TextAlign>& alignments()
{
    static const std::map<std::string, TextAlign> table = {
        {"upper-left", TextAlign::UpperLeft},       {"upper-center", TextAlign::UpperCenter},
        {"upper-right", TextAlign::UpperRight},     {"middle-left", TextAlign::MiddleLeft},
        {"middle-center", TextAlign::MiddleCenter}, {"center", TextAlign::MiddleCenter},
        {"middle-right", TextAlign::MiddleRight},   {"lower-left", TextAlign::LowerLeft},
        {"lower-center", TextAlign::LowerCenter},   {"lower-right", TextAlign::LowerRight},
    };
    return table;
}

// Refuses an attribute outside the list, so a misspelt name stops the build with a message instead
// of being silently ignored. An attribute newly read by the builder has to be added to its
// element's list as well.
void checkAttributes(const pugi::xml_node& element, std::initializer_list<const char*> allowed)
{
    for (auto attr : element.attributes()) {
        const char* given = attr.name();
        bool known = false;
        // Comparing the first character spares most strcmp calls; an empty name matches nothing in
        // the lists.
        for (const char* name : allowed)
            if (given[0] == name[0] && std::strcmp(given, name) == 0) {
                known = true;
                break;
            }
        if (!known) fail(element, std::string("<") + element.name() + "> has no attribute '" + attr.name() + "'");
    }
}

// Later attributes win over earlier ones: "anchors" replaces the corners of a preset and "pivot"
// replaces the pivot derived from it, whatever their order in the XML.
void Builder::applyRect(Node& node, const pugi::xml_node& element)
{
    Vec2 pivot{0.5f, 0.5f};
    if (auto a = element.attribute("anchor")) {
        auto it = anchorPresets().find(a.value());
        if (it == anchorPresets().end()) fail(element, std::string("unknown anchor '") + a.value() + "'");
        node.setAnchors(it->second.min, it->second.max);
        // A preset puts the pivot on the anchored edge, so "top-left" with pos "20 -20" means 20 in.
        const AnchorPreset& preset = it->second;
        // A pinned axis takes the anchor's own value and a stretched one the middle. For
        // "stretch-top", x runs from 0 to 1 and gives 0.5, while y is 1 at both ends and gives 1.
        pivot.x = preset.min.x == preset.max.x ? preset.min.x : 0.5f;
        pivot.y = preset.min.y == preset.max.y ? preset.min.y : 0.5f;
    }
    // Only the corners change here; the pivot stays at the preset's value, or at the centre when
    // no preset was given.
    if (auto a = element.attribute("anchors")) {
        auto v = numbers(element, a, 4);
        node.setAnchors({v[0], v[1]}, {v[2], v[3]});
    }
    if (auto a = element.attribute("pivot")) pivot = vec2(element, a);
    node.setPivot(pivot);
    // Set even without the attribute, so a node with no size gets 0 by 0.
    node.setSizeDelta(element.attribute("size") ? vec2(element, element.attribute("size")) : Vec2{0, 0});
    if (auto a = element.attribute("pos")) node.setAnchoredPosition(vec2(element, a));
    if (auto a = element.attribute("scale")) {
        auto v = numbers(element, a, 3);
        node.setScale({v[0], v[1], v[2]});
    }
    // One number is enough because a layout turns a node around the z axis only.
    if (auto a = element.attribute("rotation")) node.setRotation({0, 0, number(element, a)});
}

// The component is attached first and then filled in, so a bad attribute throws with the component
// already on the node. That is harmless to callers since buildNode still owns the node and drops
// it whole. Attributes that are absent mostly leave the component's own default in place.
void Builder::addComponent(Node& node, const pugi::xml_node& e)
{
    std::string kind = e.name();
    if (kind == "image") {
        checkAttributes(e, {"sprite", "color", "type", "border", "raycast", "preserveAspect", "fill"});
        Image& image = node.addImage();
        // An unsafe or missing sprite is refused when drawn: a placeholder and a log line.
        image.setSprite(e.attribute("sprite").value());
        if (auto a = e.attribute("color")) image.setColor(color(e, a));
        // An absent type means "simple", while a type that is present but empty falls through to
        // the failure below.
        std::string type = e.attribute("type").as_string("simple");
        if (type == "simple")
            image.setType(ImageType::Simple);
        else if (type == "tiled")
            image.setType(ImageType::Tiled);
        else if (type == "sliced")
            image.setType(ImageType::Sliced);
        else
            fail(e, "image type must be simple, tiled or sliced, got '" + type + "'");
        if (auto a = e.attribute("border")) {
            auto v = numbers(e, a, 4);
            image.setBorder(v[0], v[1], v[2], v[3]);
        }
        if (auto a = e.attribute("raycast")) image.setRaycastTarget(boolean(e, a));
        if (auto a = e.attribute("preserveAspect")) image.setPreserveAspect(boolean(e, a));
        if (auto a = e.attribute("fill")) image.setFillAmount(number(e, a));
    } else if (kind == "text") {
        checkAttributes(e, {"value", "font", "size", "color", "align", "wrap", "bold", "raycast"});
        Text& text = node.addText();
        text.setText(e.attribute("value").value());
        if (auto a = e.attribute("font")) text.setFont(a.value());
        // The cast drops the fraction, so "14.9" gives 14; the other whole-number attributes are
        // read the same way.
        if (auto a = e.attribute("size")) text.setFontSize(static_cast<int>(number(e, a)));
        if (auto a = e.attribute("color")) text.setColor(color(e, a));
        if (auto a = e.attribute("align")) {
            auto it = alignments().find(a.value());
            if (it == alignments().end()) fail(e, std::string("unknown align '") + a.value() + "'");
            text.setAlign(it->second);
        }
        if (auto a = e.attribute("wrap")) text.setWrap(boolean(e, a));
        if (auto a = e.attribute("bold")) text.setBold(boolean(e, a));
        if (auto a = e.attribute("raycast")) text.setRaycastTarget(boolean(e, a));
    } else if (kind == "button") {
        checkAttributes(e, {"enabled"});
        Button& button = node.addButton();
        if (auto a = e.attribute("enabled")) button.setInteractable(boolean(e, a));
    } else if (kind == "input") {
        checkAttributes(e, {"value", "placeholder", "password", "limit", "bytes", "size", "color", "enabled"});
        InputField& input = node.addInputField();
        input.setTextWithoutNotify(e.attribute("value").value());
        input.setPlaceholder(e.attribute("placeholder").value());
        if (auto a = e.attribute("password")) input.setPassword(boolean(e, a));
        if (auto a = e.attribute("limit")) input.setCharacterLimit(static_cast<int>(number(e, a)));
        if (auto a = e.attribute("bytes")) input.setByteLimit(static_cast<int>(number(e, a)));
        if (auto a = e.attribute("size")) input.setFontSize(static_cast<int>(number(e, a)));
        if (auto a = e.attribute("color")) input.setTextColor(color(e, a));
        if (auto a = e.attribute("enabled")) input.setInteractable(boolean(e, a));
    } else if (kind == "toggle") {
        checkAttributes(e, {"on", "enabled"});
        Toggle& toggle = node.addToggle();
        if (auto a = e.attribute("on")) toggle.setIsOnWithoutNotify(boolean(e, a));
        if (auto a = e.attribute("enabled")) toggle.setInteractable(boolean(e, a));
    } else if (kind == "dropdown") {
        checkAttributes(e, {"options", "value", "enabled"});
        Dropdown& dropdown = node.addDropdown();
        std::vector<std::string> options;
        std::string all = e.attribute("options").value();
        // Splits at '|' and keeps empty entries: "a|b|" gives "a", "b" and "", because start may
        // equal the length for one last pass. An empty attribute gives no options rather than one
        // empty option.
        for (std::size_t start = 0; !all.empty() && start <= all.size();) {
            auto bar = all.find('|', start);
            options.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        dropdown.setOptions(options);
        // Applied after the options, so that the list the index refers to is already in place.
        if (auto a = e.attribute("value")) dropdown.setValueWithoutNotify(static_cast<int>(number(e, a)));
        if (auto a = e.attribute("enabled")) dropdown.setInteractable(boolean(e, a));
    } else if (kind == "slider") {
        checkAttributes(e, {"min", "max", "value", "whole", "enabled"});
        Slider& slider = node.addSlider();
        // The range and the whole-number mode go in before the value, so the value meets the final
        // settings. Each bound has its own default: with only max="10" the range is 0 to 10.
        slider.setRange(e.attribute("min") ? number(e, e.attribute("min")) : 0,
                        e.attribute("max") ? number(e, e.attribute("max")) : 1);
        if (auto a = e.attribute("whole")) slider.setWholeNumbers(boolean(e, a));
        if (auto a = e.attribute("value")) slider.setValueWithoutNotify(number(e, a));
        if (auto a = e.attribute("enabled")) slider.setInteractable(boolean(e, a));
    } else if (kind == "scroll") {
        checkAttributes(e, {"vertical", "horizontal"});
        ScrollView& scroll = node.addScrollView();
        if (auto a = e.attribute("vertical")) scroll.vertical = boolean(e, a);
        if (auto a = e.attribute("horizontal")) scroll.horizontal = boolean(e, a);
    } else if (kind == "grid") {
        checkAttributes(e, {"cell", "spacing", "padding", "fit"});
        OneColumnGrid& grid = node.addGrid();
        if (auto a = e.attribute("cell")) grid.cellSize = vec2(e, a);
        if (auto a = e.attribute("spacing")) grid.spacing = number(e, a);
        // The single padding number sets the top padding only.
        if (auto a = e.attribute("padding")) grid.paddingTop = number(e, a);
        if (auto a = e.attribute("fit")) grid.fitHeight = boolean(e, a);
    } else {
        // Also the end for a misspelt "node", "include" or "behaviour", since buildNode sends
        // every name it does not know here.
        fail(e, "unknown element <" + kind + ">");
    }
}

// There is no fixed attribute list here: everything except "type" is handed to the behaviour as
// text parameters, so checking their names and values is not done at this level.
void Builder::addBehaviour(Node& node, const pugi::xml_node& e)
{
    std::string type = e.attribute("type").value();
    if (type.empty()) fail(e, "<behaviour> needs a type");
    auto behaviour = m_registry.create(type);
    if (!behaviour) fail(e, "unknown behaviour '" + type + "'");
    std::map<std::string, std::string> params;
    for (auto attr : e.attributes())
        if (std::string_view(attr.name()) != "type") params[attr.name()] = attr.value();
    // The parameters are set before the node receives the behaviour, so it is never attached
    // without them.
    behaviour->setParams(std::move(params));
    node.addBehaviour(std::move(behaviour));
}

// Builds the template as a tree of its own and then lays the including element's name, active
// state and position over what the template's top node set.
std::unique_ptr<Node> Builder::include(const pugi::xml_node& e)
{
    std::string prefab = e.attribute("prefab").value();
    // Stops templates that include themselves or each other in a circle. The outermost file has
    // depth 1, so a file at depth 8 may still include one, and the file at depth 9 fails on its
    // first include.
    if (m_depth > 8) fail(e, "templates include each other too deeply at '" + prefab + "'");
    LayoutError error;
    // The path check comes first, so a refused name never reaches the resource lookup and is
    // reported just like a missing template.
    auto path = Resources::isSafePath(prefab) ? m_resources.prefab(prefab) : std::nullopt;
    if (!path) fail(e, "no template '" + prefab + "'");
    std::unique_ptr<Node> node = m_loader.build(*path, &error);
    // The inner failure is already text with its own file and line, so messages chain outward:
    // "screen.xml:12: in template 'row': row.xml:3: ...".
    if (!node) fail(e, "in template '" + prefab + "': " + error.describe());
    if (auto a = e.attribute("name")) node->setName(a.value());
    if (auto a = e.attribute("active")) node->setActive(boolean(e, a));
    if (auto a = e.attribute("pos")) node->setAnchoredPosition(vec2(e, a));
    return node;
}

// Handles child elements in document order, which makes that the order of the node's children and
// components. Nested nodes recurse within the same builder, so they do not count towards the
// include depth.
std::unique_ptr<Node> Builder::buildNode(const pugi::xml_node& element)
{
    checkAttributes(
        element, {"name", "active", "tag", "groups", "anchor", "anchors", "pivot", "pos", "size", "scale", "rotation"});
    auto node = std::make_unique<Node>(element.attribute("name").value());
    if (auto a = element.attribute("active")) node->setActive(boolean(element, a));
    node->setTag(element.attribute("tag").value());
    forEachWord(element.attribute("groups").value(),
                [&](std::string_view group) { node->addGroup(std::string(group)); });
    applyRect(*node, element);
    for (auto child : element.children()) {
        // Text between elements is passed over without a failure.
        if (child.type() != pugi::node_element) continue;
        std::string kind = child.name();
        if (kind == "node")
            node->addChild(buildNode(child));
        else if (kind == "include")
            node->addChild(include(child));
        else if (kind == "behaviour")
            addBehaviour(*node, child);
        else
            addComponent(*node, child);
    }
    return node;
}

int lineOf(const std::string& text, std::ptrdiff_t offset)
{
    if (offset < 0) return 0;
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); i++)
        if (text[static_cast<std::size_t>(i)] == '\n') line++;
    return line;
}

// Include depth has to survive across separate Builder objects, because each nested file gets a
// new one. Being per thread, builds on different threads do not add to each other's depth.
thread_local int t_depth = 0;

}  // namespace

LayoutLoader::LayoutLoader(const Resources& resources, const BehaviourRegistry& registry)
    : m_resources(resources), m_registry(registry)
{
}

LayoutLoader::~LayoutLoader() = default;

// A file's text and its parsed document, kept so that a template used for every row of a list is
// read and parsed once.
struct LayoutLoader::ParsedFile {
    // Kept after parsing because offsets of later build failures are turned into lines by counting
    // breaks in it. It must stay exactly the text that was parsed.
    std::string text;
    pugi::xml_document document;
    LayoutError failure;  // file empty when it parsed
};

// Does not return null: a syntax error is stored in the result, and buildFrom reports it each time
// the result is used.
std::shared_ptr<const LayoutLoader::ParsedFile> LayoutLoader::parse(std::string xml, const std::string& fileName) const
{
    auto parsed = std::make_shared<ParsedFile>();
    parsed->text = std::move(xml);
    // load_buffer works on a copy of its own, which leaves the text intact for lineOf; the
    // in-place variant would alter it.
    pugi::xml_parse_result result = parsed->document.load_buffer(parsed->text.data(), parsed->text.size());
    if (!result) parsed->failure = {fileName, lineOf(parsed->text, result.offset), result.description()};
    return parsed;
}

// The cache is keyed by the path as given and also holds files that failed to parse, so neither
// kind is read again. A file that cannot be opened is not cached, and the next call tries it anew.
std::unique_ptr<Node> LayoutLoader::build(const std::string& file, LayoutError* error) const
{
    // This shared pointer keeps the document alive for the whole build, while nested includes add
    // entries to the cache.
    std::shared_ptr<const ParsedFile> parsed;
    if (auto cached = m_cache.find(file); cached != m_cache.end()) parsed = cached->second;
    if (!parsed) {
        // Binary mode keeps the bytes as they are on disk, without line-end translation.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            if (error) *error = {file, 0, "cannot read the file"};
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        parsed = parse(text.str(), file);
        m_cache[file] = parsed;
    }
    return buildFrom(*parsed, file, error);
}

// Parses on every call and leaves the cache alone, so two texts may use the same file name. The
// temporary document lives until buildFrom has returned.
std::unique_ptr<Node> LayoutLoader::buildFromText(const std::string& xml, const std::string& fileName,
                                                  LayoutError* error) const
{
    return buildFrom(*parse(xml, fileName), fileName, error);
}

// Only reads the parsed document, so one document can yield any number of separate trees. The
// error is written on failure only and may be null.
std::unique_ptr<Node> LayoutLoader::buildFrom(const ParsedFile& parsed, const std::string& fileName,
                                              LayoutError* error) const
{
    if (!parsed.failure.file.empty()) {
        if (error) *error = parsed.failure;
        return nullptr;
    }
    const std::string& xml = parsed.text;
    pugi::xml_node layout = parsed.document.child("layout");
    if (!layout) {
        if (error) *error = {fileName, 1, "the root element must be <layout>"};
        return nullptr;
    }
    std::vector<pugi::xml_node> tops;
    for (auto child : layout.children())
        if (child.type() == pugi::node_element) tops.push_back(child);
    // Every element directly under <layout> counts, so a <node> next to a stray <image> is refused
    // as well.
    if (tops.size() != 1 || std::string_view(tops[0].name()) != "node") {
        if (error) *error = {fileName, lineOf(xml, layout.offset_debug()), "<layout> must hold exactly one <node>"};
        return nullptr;
    }
    // The destructor lowers the count on success, on a Failure and on any other exception;
    // otherwise one bad template would use up depth for later builds on this thread. It must exist
    // before the Builder, which copies the count.
    struct DepthGuard {
        DepthGuard() { t_depth++; }
        ~DepthGuard() { t_depth--; }
    } guard;
    try {
        Builder builder(m_resources, m_registry, *this, t_depth);
        return builder.buildNode(tops[0]);
    } catch (const Failure& failure) {
        if (error) *error = {fileName, lineOf(xml, failure.offset), failure.message};
        return nullptr;
    }
}

// Hands out a pointer that stays owned by the prototype map; callers clone it and do not change or
// attach it. Failures are not remembered, so each call for a broken template tries again and logs
// again, although a syntax error comes from the parse cache.
const Node* LayoutLoader::prototype(const std::string& prefabPath) const
{
    if (auto built = m_prototypes.find(prefabPath); built != m_prototypes.end()) return built->second.get();
    auto path = Resources::isSafePath(prefabPath) ? m_resources.prefab(prefabPath) : std::nullopt;
    if (!path) {
        spdlog::error("No template at '{}'", prefabPath);
        return nullptr;
    }
    LayoutError error;
    auto node = build(*path, &error);
    if (!node) {
        spdlog::error("Template '{}' does not build: {}", prefabPath, error.describe());
        return nullptr;
    }
    // emplace returns an iterator to the stored entry, which is where the pointer comes from now
    // that node has been moved away.
    return m_prototypes.emplace(prefabPath, std::move(node)).first->second.get();
}

// Returns the new copy, held by the parent, or null with the parent untouched; the reason is then
// only in the log.
Node* LayoutLoader::instantiate(const std::string& prefabPath, Node& parent) const
{
    const Node* built = prototype(prefabPath);
    return built ? &parent.addChild(built->clone()) : nullptr;
}

// The scene is touched only after the complete tree has been built, so a broken layout leaves the
// current screen in place. Screens are built afresh on each load and do not go through the
// prototypes.
bool LayoutLoader::loadScreen(Scene& scene, const std::string& file, LayoutError* error) const
{
    auto top = build(file, error);
    if (!top) return false;
    scene.adoptScreen(std::move(top));
    return true;
}

}  // namespace kv
