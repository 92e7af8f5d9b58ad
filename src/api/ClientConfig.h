#pragma once

#include <optional>
#include <string>
#include <vector>

// Every address the client talks to and the universe table, read from one JSON file so the client
// can be pointed at other servers without rebuilding. Addresses may hold the placeholder "{demo}",
// which only the in-process demo universe can fill in (withDemo).
class ClientConfig {
public:
    // The chat server (XMPP): its host and port, the accounts' domain and the rooms' domain. The
    // host "{demo}" is the chat server of the in-process demo universe (withDemoChat).
    struct Chat {
        std::string host;
        int port = 0;
        std::string domain;
        std::string roomsDomain;
    };

    struct Universe {
        std::string key;       // lower case; the "game_id" of every call
        std::string name;      // shown in the universe choice
        std::string endpoint;  // "?method=..." is appended to it
        std::string site;      // the universe's web site; may be empty
    };

    static constexpr std::size_t kUniverseCount = 7;
    static constexpr const char* kDemoPlaceholder = "{demo}";

    // Reads and checks the file; null with a message naming the file and the key when a key is
    // missing or of the wrong type. Unknown keys are ignored.
    static std::optional<ClientConfig> load(const std::string& file, std::string* error);
    static std::optional<ClientConfig> parse(const std::string& json, const std::string& file, std::string* error);

    // A copy with "{demo}" replaced by `baseUrl` ("http://127.0.0.1:PORT") everywhere.
    ClientConfig withDemo(const std::string& baseUrl) const;
    // A copy whose chat, if it is the demo's, is on 127.0.0.1:`port`; with port 0 (the demo has no
    // chat server), a copy without chat.
    ClientConfig withDemoChat(int port) const;
    // The first key whose value still holds "{demo}" ("universes[2].endpoint"); empty if none.
    std::string firstDemoKey() const;
    bool demoChat() const { return chat && chat->host == kDemoPlaceholder; }

    std::string file;
    std::string probeUrl;
    std::string portalUrl;            // the client appends "/portal/status/?game=kvt"
    std::vector<Universe> universes;  // in dropdown order
    std::string imageHost;
    std::string battleReportPage;
    std::string demoVideo;
    std::string purchaseToken;
    std::optional<Chat> chat;  // none (no section, or port 0 off the demo): the chat is unavailable

    // The commander that the in-process demo universe seeds, as that universe was set up; never
    // read from the file. The login view offers it.
    struct DemoCommander {
        std::string name;
        std::string password;
    };
    std::optional<DemoCommander> demoCommander;

    const Universe* universe(const std::string& key) const;
};
