/*
 * Builds the list of universes from constants or from a JSON file and finds them by key. load()
 * reads the file and hands its text to fromJson(), which unwraps the array, turns each entry into
 * a Universe with parseEntry() and passes the whole list to problem() for the rules on keys and
 * duplicates. The first broken rule ends the reading: its reason goes back through the error
 * argument and no partial table is returned.
 */
#include "server/core/UniverseTable.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kvs {

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale; a dot, a slash or a space is
// refused.
bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// One entry of the file, or nullopt with the reason.
std::optional<Universe> parseEntry(const nlohmann::json& entry, std::string& error) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) {
        error = "every universe needs a text \"key\"";
        return std::nullopt;
    }
    Universe universe;
    universe.key = entry["key"].get<std::string>();
    // An entry without "name" is shown under its key.
    universe.name = universe.key;
    if (entry.contains("name")) {
        if (!entry["name"].is_string()) {
            error = "the name of universe " + universe.key + " is not a text";
            return std::nullopt;
        }
        universe.name = entry["name"].get<std::string>();
    }
    if (!entry.contains("worlds") || !entry["worlds"].is_array()) {
        error = "universe " + universe.key + " needs an array \"worlds\"";
        return std::nullopt;
    }
    for (const auto& world : entry["worlds"]) {
        // The type test comes first, because get() throws on a text; 1.5 and 1.0 fail it too. The
        // upper limit keeps the get<int>() below in range.
        if (!world.is_number_integer() || world.get<long long>() < 1 || world.get<long long>() > 1000000) {
            error = "the worlds of universe " + universe.key + " must be positive whole numbers";
            return std::nullopt;
        }
        universe.worlds.push_back(world.get<int>());
    }
    return universe;
}

}  // namespace

UniverseTable UniverseTable::defaults() {
    // Goes straight to the constructor without problem(), so a change to this list must keep those
    // rules by hand.
    return UniverseTable({
        {"Andromeda", "Andromeda", {1, 2, 3}},
        {"Borealis", "Borealis", {1, 2}},
        {"Cygnus", "Cygnus", {1}},
        {"Draco", "Draco", {1, 2}},
        {"Eridani", "Eridani", {1}},
        {"Fornax", "Fornax", {1, 2, 3, 4}},
        {"Gemini", "Gemini", {1}},
    });
}

std::optional<UniverseTable> UniverseTable::fromJson(const std::string& text, std::string& error) {
    // The false turns exceptions off: a syntax error gives a discarded value instead.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // Assigning a part of the document to the document works because the operator takes its
    // argument by value, so the array is copied before the old content goes.
    if (document.is_object() && document.contains("universes")) document = document["universes"];
    if (!document.is_array()) {
        error = "expected an array of universes";
        return std::nullopt;
    }
    std::vector<Universe> universes;
    for (const auto& entry : document) {
        auto universe = parseEntry(entry, error);
        if (!universe) return std::nullopt;
        universes.push_back(std::move(*universe));
    }
    if (auto reason = problem(universes)) {
        error = *reason;
        return std::nullopt;
    }
    return UniverseTable(std::move(universes));
}

std::optional<UniverseTable> UniverseTable::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto table = fromJson(text.str(), error);
    if (!table) error = path + ": " + error;
    return table;
}

// The result points into this table, so it must not be used after the table is gone.
const Universe* UniverseTable::find(std::string_view key) const {
    std::string wanted = lowerCase(key);
    for (const auto& universe : universes_) {
        if (lowerCase(universe.key) == wanted) return &universe;
    }
    return nullptr;
}

std::string UniverseTable::lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Bytes outside A to Z, including those of UTF-8 letters, stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<std::string> UniverseTable::problem(const std::vector<Universe>& universes) {
    if (universes.empty()) return "the table lists no universe";
    std::set<std::string> keys;
    for (const auto& universe : universes) {
        // The key becomes a path segment of the universe's endpoint.
        if (universe.key.empty() || universe.key.size() > 64 ||
            !std::all_of(universe.key.begin(), universe.key.end(), isKeyCharacter)) {
            return "universe key \"" + universe.key + "\" must be 1 to 64 letters, digits, '_' or '-'";
        }
        // The lower-case forms are compared, so Draco and draco count as the same key.
        if (!keys.insert(lowerCase(universe.key)).second)
            return "universe key " + universe.key + " appears twice";
        if (universe.worlds.empty()) return "universe " + universe.key + " has no world";
        // A set drops duplicates: worlds 1, 2, 2 give a size of 2 against 3.
        std::set<int> worlds(universe.worlds.begin(), universe.worlds.end());
        if (worlds.size() != universe.worlds.size())
            return "universe " + universe.key + " lists a world twice";
    }
    return std::nullopt;
}

}  // namespace kvs
