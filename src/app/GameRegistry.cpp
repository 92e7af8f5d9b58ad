/*
 * Connects the game's subsystems to the platform layer. Behaviours are registered one subsystem at
 * a time into a single registry, the configuration's chat section is turned into settings for the
 * games service, and that service gets callbacks which look up the current player, network and
 * chat window each time they run.
 */
#include "app/GameRegistry.h"

#include <cstdlib>
#include <optional>

#include "account/AccountBehaviours.h"
#include "alerts/AlertsBehaviours.h"
#include "api/ApiBehaviours.h"
#include "api/NetworkManager.h"
#include "chat/ChatBehaviours.h"
#include "chat/ChatScreens.h"
#include "economy/EconomyBehaviours.h"
#include "fleet/FleetBehaviours.h"
#include "messages/MessagesBehaviours.h"
#include "platform/xmpp/XmppAddress.h"
#include "platform/xmpp/XmppGamesService.h"
#include "shell/PlayerManager.h"
#include "shell/ShellBehaviours.h"
#include "shell/ShellGameLink.h"
#include "store/StoreBehaviours.h"
#include "ui/UiBehaviours.h"

void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    // Stateless: it reaches the shell through the instances of the screen that is running.
    static ShellGameLink link;
    registerApiBehaviours(registry, config, link);
    registerShellBehaviours(registry, config);
    registerUiBehaviours(registry, config);
    registerAccountBehaviours(registry, config);
    registerEconomyBehaviours(registry, config);
    registerFleetBehaviours(registry, config);
    registerMessagesBehaviours(registry, config);
    registerStoreBehaviours(registry, config);
    registerChatBehaviours(registry, config);
    registerAlertsBehaviours(registry, config);
}

kv::XmppSettings chatSettings(const ClientConfig& config)
{
    kv::XmppSettings settings;
    // Without a chat section, or when the configuration asks for the demo chat, the settings go
    // back as default-constructed.
    if (!config.chat || config.demoChat()) return settings;
    settings.host = config.chat->host;
    settings.port = config.chat->port;
    settings.domain = config.chat->domain;
    settings.roomsDomain = config.chat->roomsDomain;
    return settings;
}

void wireGamesService(kv::XmppGamesService& games)
{
    // The callback captures nothing and reads the singletons when called, so it follows logins and
    // screen changes. No account is given while either object is missing or the session token is
    // empty.
    games.setAccountSource([]() -> std::optional<kv::GamesAccount> {
        PlayerManager* player = PlayerManager::instance;
        NetworkManager* network = NetworkManager::instance;
        if (!player || !network || player->SessionToken.empty()) return std::nullopt;
        char* end = nullptr;
        long world = std::strtol(network->server.c_str(), &end, 10);
        // The world counts only if the whole text is a number: "12" gives 12, while "12a" stops at
        // the 'a' and gives 0, as does an empty text.
        auto scope = kv::XmppAddress::scope(network->gameId, end && *end == '\0' ? static_cast<int>(world) : 0);
        if (!scope) return std::nullopt;
        return kv::GamesAccount{player->PlayerName, player->SessionToken, *scope};
    });
    games.setScreens([]() -> kv::GamesServiceScreens* { return ChatScreens::instance; });
}
