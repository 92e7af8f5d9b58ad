/*
 * Turns the JSON configuration into a checked ClientConfig. load() reads the file and hands its
 * text to parse(), which first parses the JSON and then reads key by key; the helpers throw
 * ConfigFault at the first unusable key, and parse() turns that into a message and an empty
 * result, so no half-filled configuration gets out. forEachAddress() is the shared list of
 * addresses behind withDemo() and firstDemoKey(). The demo's chat has its own path, demoChat() and
 * withDemoChat(), as its host and port are not on that list.
 */
#include "api/ClientConfig.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A key that cannot be used; the message is completed with the file name by the caller.
struct ConfigFault {
    std::string message;
};

std::string keyText(const std::string& key) { return "\"" + key + "\""; }

// `key` is looked up in this object, while `fullKey` only names it in the message: "name" is
// reported as "universes[2].name". The reference points into the parsed document and lasts no
// longer than it.
const json& member(const json& object, const std::string& key, const std::string& fullKey)
{
    auto it = object.find(key);
    if (it == object.end()) throw ConfigFault{"missing key " + keyText(fullKey)};
    return *it;
}

// An empty string passes here; keys that need a value go through nonEmptyText().
std::string text(const json& object, const std::string& key, const std::string& prefix = "")
{
    const json& value = member(object, key, prefix + key);
    if (!value.is_string()) throw ConfigFault{"key " + keyText(prefix + key) + " must be a string"};
    return value.get<std::string>();
}

std::string nonEmptyText(const json& object, const std::string& key, const std::string& prefix)
{
    std::string value = text(object, key, prefix);
    if (value.empty()) throw ConfigFault{"key " + keyText(prefix + key) + " must not be empty"};
    return value;
}

ClientConfig::Universe readUniverse(const json& entry, std::size_t index)
{
    // Without the dot at first, so that an entry of the wrong type is reported as "universes[2]";
    // the dot is added for the keys inside it.
    std::string prefix = "universes[" + std::to_string(index) + "]";
    if (!entry.is_object()) throw ConfigFault{"key " + keyText(prefix) + " must be an object"};
    prefix += ".";
    ClientConfig::Universe universe;
    universe.key = nonEmptyText(entry, "key", prefix);
    // Only the letters A to Z are refused; digits and punctuation pass, as they have no case.
    bool lower = std::none_of(universe.key.begin(), universe.key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!lower)
        throw ConfigFault{"key " + keyText(prefix + "key") + " must be lower case, got \"" + universe.key + "\""};
    universe.name = nonEmptyText(entry, "name", prefix);
    universe.endpoint = nonEmptyText(entry, "endpoint", prefix);
    if (entry.contains("site")) universe.site = text(entry, "site", prefix);
    return universe;
}

std::vector<ClientConfig::Universe> readUniverses(const json& root)
{
    const json& list = member(root, "universes", "universes");
    if (!list.is_array()) throw ConfigFault{"key \"universes\" must be an array"};
    if (list.size() != ClientConfig::kUniverseCount)
        throw ConfigFault{"key \"universes\" must hold exactly " + std::to_string(ClientConfig::kUniverseCount) +
                          " universes, it holds " + std::to_string(list.size())};
    std::vector<ClientConfig::Universe> universes;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); i++) {
        universes.push_back(readUniverse(list[i], i));
        // insert() yields false when the key is already there. Of two equal keys, universe() would
        // only ever find the first.
        if (!seen.insert(universes.back().key).second)
            throw ConfigFault{"key " + keyText("universes[" + std::to_string(i) + "].key") + ": \"" +
                              universes.back().key + "\" appears twice"};
    }
    return universes;
}

// The optional "chat" section. Port 0 is the demo's chat server for the host "{demo}" (its port is
// known only once it runs) and no chat for any other host.
std::optional<ClientConfig::Chat> readChat(const json& root)
{
    if (!root.contains("chat")) return std::nullopt;
    const json& section = root["chat"];
    if (!section.is_object()) throw ConfigFault{"key \"chat\" must be an object"};
    ClientConfig::Chat chat;
    chat.host = nonEmptyText(section, "host", "chat.");
    chat.domain = nonEmptyText(section, "domain", "chat.");
    chat.roomsDomain = nonEmptyText(section, "roomsDomain", "chat.");
    const json& port = member(section, "port", "chat.port");
    // The type is tested first because get<long long>() throws on a string, and the handler for
    // ConfigFault would not catch that. The range is tested before the value is narrowed to int.
    if (!port.is_number_integer() || port.get<long long>() < 0 || port.get<long long>() > 65535)
        throw ConfigFault{"key \"chat.port\" must be a whole number from 0 to 65535"};
    chat.port = port.get<int>();
    // Tested last, so a section with port 0 must still have its other keys in order.
    if (chat.port == 0 && chat.host != ClientConfig::kDemoPlaceholder) return std::nullopt;
    return chat;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a reader wants.
std::string parseMessage(const std::string& what)
{
    auto close = what.find("] ");
    // rfind() at position 0 tests for the prefix. "[json.exception.parse_error.101] parse error"
    // becomes "parse error"; text of another shape comes back unchanged.
    return what.rfind("[json.exception", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

void replaceAll(std::string& value, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a `to` that contains `from` does not loop.
    // `from` must not be empty, as an empty text is found everywhere.
    for (auto at = value.find(from); at != std::string::npos; at = value.find(from, at + to.size()))
        value.replace(at, from.size(), to);
}

// Every address of the configuration with its key, for substitution and checks.
void forEachAddress(ClientConfig& config, const std::function<void(const std::string&, std::string&)>& fn)
{
    // This order decides which key firstDemoKey() reports when several hold the placeholder.
    fn("probeUrl", config.probeUrl);
    fn("portalUrl", config.portalUrl);
    for (std::size_t i = 0; i < config.universes.size(); i++) {
        std::string prefix = "universes[" + std::to_string(i) + "].";
        fn(prefix + "endpoint", config.universes[i].endpoint);
        fn(prefix + "site", config.universes[i].site);
    }
    fn("imageHost", config.imageHost);
    fn("battleReportPage", config.battleReportPage);
    fn("demoVideo", config.demoVideo);
}

}  // namespace

std::optional<ClientConfig> ClientConfig::load(const std::string& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file + ": cannot read the file";
        return std::nullopt;
    }
    std::stringstream content;
    content << in.rdbuf();
    return parse(content.str(), file, error);
}

std::optional<ClientConfig> ClientConfig::parse(const std::string& jsonText, const std::string& file,
                                                std::string* error)
{
    json root;
    // Broken syntax is caught apart from unusable keys, as its message comes from the library and
    // goes through parseMessage().
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& failure) {
        if (error) *error = file + ": not valid JSON: " + parseMessage(failure.what());
        return std::nullopt;
    }
    try {
        if (!root.is_object()) throw ConfigFault{"the top level must be a JSON object"};
        ClientConfig config;
        config.file = file;
        config.probeUrl = text(root, "probeUrl");
        config.portalUrl = text(root, "portalUrl");
        config.universes = readUniverses(root);
        config.imageHost = text(root, "imageHost");
        config.battleReportPage = text(root, "battleReportPage");
        config.demoVideo = text(root, "demoVideo");
        config.purchaseToken = text(root, "purchaseToken");
        config.chat = readChat(root);
        return config;
    } catch (const ConfigFault& fault) {
        if (error) *error = file + ": " + fault.message;
        return std::nullopt;
    }
}

ClientConfig ClientConfig::withDemo(const std::string& baseUrl) const
{
    ClientConfig copy = *this;
    forEachAddress(copy, [&](const std::string&, std::string& value) { replaceAll(value, kDemoPlaceholder, baseUrl); });
    return copy;
}

ClientConfig ClientConfig::withDemoChat(int port) const
{
    ClientConfig copy = *this;
    if (!demoChat()) return copy;
    if (port == 0) {
        copy.chat.reset();
    } else {
        copy.chat->host = "127.0.0.1";
        copy.chat->port = port;
    }
    return copy;
}

std::string ClientConfig::firstDemoKey() const
{
    // forEachAddress() hands out modifiable strings, so this const method has to walk a copy.
    ClientConfig copy = *this;
    std::string found;
    forEachAddress(copy, [&](const std::string& key, std::string& value) {
        if (found.empty() && value.find(kDemoPlaceholder) != std::string::npos) found = key;
    });
    if (found.empty() && demoChat()) found = "chat.host";
    return found;
}

const ClientConfig::Universe* ClientConfig::universe(const std::string& key) const
{
    // The pointer goes into `universes`: it must not be used after this object is gone or that
    // list has changed.
    for (const auto& u : universes)
        if (u.key == key) return &u;
    return nullptr;
}
