/*
 * Requests a planet's ships and keeps the player's ship list, the cargo capacity and the commander
 * ship slots in step with the replies. The caller passes its own callbacks to fetch and hands each
 * reply to take or takeCommanderShips; the other methods read the list that take stored.
 */
#include "fleet/ShipList.h"

#include <algorithm>
#include <memory>

#include "api/FleetForm.h"
#include "platform/SaturatingMath.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "shell/Ship.h"

void ShipList::fetch(const std::string& planetId, CallbackEventHandler onShips, CallbackEventHandler onCommanderShips)
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) return;
    const std::string& token = PlayerManager::instance->SessionToken;
    network->GetShips(token, network->gameId, network->server, planetId, std::move(onShips));
    network->GetCommanderShips(token, planetId, std::move(onCommanderShips));
}

// The new list is built aside and moved in at the end, so an exception while reading a ship leaves
// the old list whole.
std::size_t ShipList::take(const kv::JsonValue& response)
{
    PlayerManager* player = PlayerManager::instance;
    if (!player) return 0;
    std::vector<std::shared_ptr<Ship>> ships;
    for (const auto& [key, object] : response.at(0).members())
        ships.push_back(std::make_shared<Ship>(object, PlayerManager::race()));
    std::stable_sort(ships.begin(), ships.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    player->ships = std::move(ships);
    // Must follow the move above, because capacity() sums the list stored in the player.
    if (GameManager::instance) GameManager::instance->cargoSpace = capacity();
    return player->ships.size();
}

void ShipList::takeCommanderShips(const kv::JsonValue& response)
{
    GameManager* shell = GameManager::instance;
    PlayerManager* player = PlayerManager::instance;
    if (!shell || !player || shell->CurrentView != shell->actionView || shell->actionType != "Ships") return;
    // The fetch is repeated, so slots that already exist are left alone.
    if (player->comShips.empty()) player->comShips.resize(response.at(0).count());
}

// A kind that is listed with none available counts as missing.
bool ShipList::hasAvailable(int id)
{
    if (!PlayerManager::instance) return false;
    const auto& ships = PlayerManager::instance->ships;
    return std::any_of(ships.begin(), ships.end(),
                       [id](const auto& s) { return s && s->Id == id && s->Available > 0; });
}

// With total 100, cargo 50 and count 3 the result is 250. A cargo or count of zero or less adds
// nothing, so it cannot lower the total.
long long ShipList::addCargo(long long total, long long cargo, long long count)
{
    if (cargo <= 0 || count <= 0) return total;
    return kv::saturatingAdd(total, kv::saturatingMul(cargo, count));
}

long long ShipList::capacity()
{
    long long total = 0;
    if (!PlayerManager::instance) return total;
    for (const auto& ship : PlayerManager::instance->ships)
        if (ship) total = addCargo(total, FleetForm::wholeNumber(ship->cargo).value_or(0), ship->Available);
    return total;
}
