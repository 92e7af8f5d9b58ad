// Economy calls: buildings, sciences, ship upgrades, ships, commander ships, defences, the process
// queues and the boost. Each names the session's universe and world from the fields, so that every
// call reaches the world the player chose.
#include <spdlog/fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "api/RequestTask.h"

namespace {

// The parameters that follow "game_id" and "world_id".
using Params = std::vector<std::string>;

// An authorised URL call: "game_id", "world_id", then `params` in order.
void authorisedCall(NetworkManager& network, const char* method, const std::string& token, Params params,
                    CallbackEventHandler callback)
{
    // The two session pairs go first and the caller's parameters follow in their own order. For
    // planet 12 the list ends up as game_id, its value, world_id, its value, planet_id, 12.
    Params all{"game_id", network.gameId, "world_id", network.server};
    // `params` was taken by value, so its strings belong to this function and can be moved instead
    // of copied.
    all.insert(all.end(), std::make_move_iterator(params.begin()), std::make_move_iterator(params.end()));
    // Callers pass the bare method name. The std::string around the prefix is needed because two
    // char pointers cannot be joined with +. The callback, too, is moved on, so it must not be
    // used after this line.
    network.start(network.sendRequest(std::string("?method=") + method, std::move(callback), true, std::move(all),
                                      NetworkManager::authHeader(token)));
}

// A form call: "game_id", "world_id", then `fields` in order.
void formCall(NetworkManager& network, const char* method, const std::string& token, kv::FormFields fields,
              CallbackEventHandler callback, bool debug = false)
{
    // Form fields are name and value pairs, not the flat list that authorisedCall builds, so a
    // field cannot lose its value by a slip in the order.
    kv::FormFields all{{"game_id", network.gameId}, {"world_id", network.server}};
    all.insert(all.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
    // `debug` is handed on as the last argument of sendPostRequest. It is false unless the caller
    // asks otherwise, which in this group CommanderShipUpgradeFetch does.
    network.start(network.sendPostRequest(std::string("?method=") + method, std::move(callback),
                                          NetworkManager::authHeader(token), std::move(all), debug));
}

}  // namespace

// The two unnamed parameters are the caller's universe and world. They keep the signature in line
// with the other calls but are ignored, since authorisedCall reads both from the manager. The same
// holds for the other methods here that leave them unnamed.
void NetworkManager::getBuildings(const std::string& token, const std::string&, const std::string&,
                                  const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "player_buildings_fetch", token, {"planet_id", planetId}, std::move(callback));
}

// The unnamed int after buildingId is accepted and dropped; the request carries just the planet
// and the building.
void NetworkManager::ConstructBuilding(const std::string& token, const std::string&, const std::string&,
                                       const std::string& planetId, int buildingId, int, CallbackEventHandler callback)
{
    // Kept in a local so that the same list can be logged and then sent. Building 5 on planet 12
    // gives planet_id, 12, building_id, 5.
    Params params{"planet_id", planetId, "building_id", std::to_string(buildingId)};
    // Must run before the std::move below, which leaves `params` without its contents. The token
    // is not part of the logged text.
    spdlog::debug("Building_Construct game_id={} world_id={} {}", gameId, server, fmt::join(params, " "));
    authorisedCall(*this, "Building_Construct", token, std::move(params), std::move(callback));
}

// A running job is named by its process id alone, so neither the building nor the planet is
// needed. The cancel calls for upgrades, sciences, ships and defences work the same way.
void NetworkManager::CancelBuildingUpgrade(const std::string& token, const std::string&, const std::string&,
                                           const std::string& processId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Building_Cancel", token, {"process_id", processId}, std::move(callback));
}

// Here buildingId comes before planetId, the reverse of ConstructBuilding. The types differ, int
// against string, which helps to catch swapped arguments at compile time.
void NetworkManager::DemolishBuilding(const std::string& token, const std::string&, const std::string&, int buildingId,
                                      const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Building_Demolish", token,
                   {"building_id", std::to_string(buildingId), "planet_id", planetId}, std::move(callback));
}

// Asks for one planet's upgrades through Upgrade_Fetch; GetAllUpgrades below uses another server
// method with the same parameters.
void NetworkManager::GetUpgrades(const std::string& token, const std::string&, const std::string&,
                                 const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Upgrade_Fetch", token, {"planet_id", planetId}, std::move(callback));
}

void NetworkManager::UpgradeShip(const std::string& token, const std::string&, const std::string&, int shipId,
                                 const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Upgrade_Start", token, {"ship_id", std::to_string(shipId), "planet_id", planetId},
                   std::move(callback));
}

void NetworkManager::CancelUpgrades(const std::string& token, const std::string&, const std::string&,
                                    const std::string& processId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Upgrade_Cancel", token, {"process_id", processId}, std::move(callback));
}

void NetworkManager::GetSciences(const std::string& token, const std::string&, const std::string&,
                                 const std::string& planetId, CallbackEventHandler callback)
{
    // The header goes as a ready map; on the wire it is the same pair.
    kv::HeaderList headers{{"Authorization", "Basic: " + token}};
    // Does not go through authorisedCall because the header travels in the last argument. The
    // header list before it stays empty, so that the token is not given twice.
    start(sendRequest("?method=Player_Sciences_Fetch", std::move(callback), true,
                      {"game_id", gameId, "world_id", server, "planet_id", planetId}, {}, std::move(headers)));
}

void NetworkManager::UpgradeSciences(const std::string& token, const std::string&, const std::string&, int scienceId,
                                     const std::string& planetId, CallbackEventHandler callback)
{
    // As in ConstructBuilding, the list is a local so that it can be logged before it is moved
    // into the call.
    Params params{"science_id", std::to_string(scienceId), "planet_id", planetId};
    spdlog::debug("Sciences_Research game_id={} world_id={} {}", gameId, server, fmt::join(params, " "));
    authorisedCall(*this, "Sciences_Research", token, std::move(params), std::move(callback));
}

void NetworkManager::CancelSciences(const std::string& token, const std::string&, const std::string&,
                                    const std::string& processId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Sciences_Cancel", token, {"process_id", processId}, std::move(callback));
}

void NetworkManager::GetShips(const std::string& token, const std::string&, const std::string&,
                              const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Shipyard_Ships_Fetch", token, {"planet_id", planetId}, std::move(callback));
}

// Science and ship ids are ints in these signatures and become decimal text here. Ten of ship 3 on
// planet 12 go out as ship_id 3, planet_id 12, count 10.
void NetworkManager::TrainShip(const std::string& token, const std::string&, const std::string&, int shipId,
                               const std::string& planetId, int num, CallbackEventHandler callback)
{
    spdlog::debug("Shipyard_Ships_Train ship {} count {}", shipId, num);
    authorisedCall(*this, "Shipyard_Ships_Train", token,
                   {"ship_id", std::to_string(shipId), "planet_id", planetId, "count", std::to_string(num)},
                   std::move(callback));
}

void NetworkManager::CancelShipTraining(const std::string& token, const std::string&, const std::string&,
                                        const std::string& processId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Shipyard_Ships_Cancel", token, {"process_id", processId}, std::move(callback));
}

// The commander ship calls are sent as forms, and their signatures have no universe or world at
// all; formCall adds both from the manager's fields.
void NetworkManager::GetCommanderShips(const std::string& token, const std::string& planetId,
                                       CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_CommanderShips_Fetch", token, {{"planet_id", planetId}}, std::move(callback));
}

void NetworkManager::TrainCommanderShip(const std::string& token, int comShipId, const std::string& planetId,
                                        CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Train", token,
             {{"commander_ship_id", std::to_string(comShipId)}, {"planet_id", planetId}}, std::move(callback));
}

// Takes the same fields as TrainCommanderShip, so the method name alone tells the server whether
// to buy or to train. A mix-up of the two names would still produce a well-formed request.
void NetworkManager::BuyCommanderShip(const std::string& token, int comShipId, const std::string& planetId,
                                      CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Buy", token,
             {{"commander_ship_id", std::to_string(comShipId)}, {"planet_id", planetId}}, std::move(callback));
}

// The empty list is valid: formCall still sends game_id and world_id. The final true switches on
// `debug` for this call.
void NetworkManager::CommanderShipUpgradeFetch(const std::string& token, CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Upgrade_Fetch", token, {}, std::move(callback), true);
}

// An upgrade is started by the commander ship's id and the planet, whereas
// CancelCommanderShipUpgrade needs the process id.
void NetworkManager::StartCommanderShipUpgrade(const std::string& token, int comShipId, const std::string& planetId,
                                               CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Upgrade_Start", token,
             {{"commander_ship_id", std::to_string(comShipId)}, {"planet_id", planetId}}, std::move(callback));
}

// Differs from StartCommanderShipUpgrade just in the method name, the same split as between buying
// and training a commander ship.
void NetworkManager::BuyCommanderShipUpgrade(const std::string& token, int comShipId, const std::string& planetId,
                                             CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Upgrade_Buy", token,
             {{"commander_ship_id", std::to_string(comShipId)}, {"planet_id", planetId}}, std::move(callback));
}

// Cancels the training of a commander ship. Upgrades have their own cancel method below, so a
// process id has to go to the call that matches its kind of job.
void NetworkManager::CancelCommanderShip(const std::string& token, const std::string& processId,
                                         CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Cancel", token, {{"process_id", processId}}, std::move(callback));
}

// Names no planet, so the request leaves the server nothing to narrow the queue by except the
// account, universe and world.
void NetworkManager::GetCommanderShipQueue(const std::string& token, CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Queue", token, {}, std::move(callback));
}

void NetworkManager::CancelCommanderShipUpgrade(const std::string& token, const std::string& processId,
                                                CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Upgrade_Cancel", token, {{"process_id", processId}}, std::move(callback));
}

// Upgrades are asked for separately from the training queue, so a caller that wants both has to
// make both calls.
void NetworkManager::GetCommanderShipUpgradeQueue(const std::string& token, CallbackEventHandler callback)
{
    formCall(*this, "Shipyard_Commanderships_Upgrade_Queue", token, {}, std::move(callback));
}

void NetworkManager::GetDefence(const std::string& token, const std::string&, const std::string&,
                                const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Shipyard_Defence_Fetch", token, {"planet_id", planetId}, std::move(callback));
}

// Sends nothing when the count is not positive. The callback is then dropped without being called,
// so a caller that waits for it, for instance behind a loading indicator, has to check the count
// first.
void NetworkManager::TrainDefence(const std::string& token, const std::string&, const std::string&, int defenceId,
                                  const std::string& planetId, int num, CallbackEventHandler callback)
{
    // Negative counts are stopped as well as zero, although the log text mentions 0 alone: -1 and
    // 0 both return here, 1 goes through.
    if (num <= 0) {
        spdlog::error("ERROR COUNT IS 0");
        return;
    }
    authorisedCall(*this, "Shipyard_Defence_Train", token,
                   {"defence_id", std::to_string(defenceId), "planet_id", planetId, "count", std::to_string(num)},
                   std::move(callback));
}

void NetworkManager::CancelDefenceTrain(const std::string& token, const std::string&, const std::string&,
                                        const std::string& processId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Shipyard_Defence_Cancel", token, {"process_id", processId}, std::move(callback));
}

// Fetches the defence queue of one planet. The type is fixed and the race is read from the game at
// the moment of the call, so the race must be known by then.
void NetworkManager::GetQue(const std::string& token, const std::string&, const std::string&,
                            const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Process_Queue", token,
                   {"planet_id", planetId, "race_id", game().raceId(), "process_type", "defence"}, std::move(callback));
}

void NetworkManager::GetProcessQueue(const std::string& token, const std::string&, const std::string&,
                                     const std::string& processType, CallbackEventHandler callback)
{
    authorisedCall(*this, "Process_Queue", token, {"process_type", processType},
                   observed(StateReply::Queue, processType, std::move(callback)));
}

// `confirmed` is passed on as text exactly as given. The process id and its type go together, so
// both must describe the same job.
void NetworkManager::SpeedUp(const std::string& token, const std::string&, const std::string&,
                             const std::string& processId, const std::string& processType, const std::string& confirmed,
                             CallbackEventHandler callback)
{
    authorisedCall(*this, "Process_Boost", token,
                   {"process_id", processId, "process_type", processType, "confirmed", confirmed}, std::move(callback));
}

void NetworkManager::GetAllUpgrades(const std::string& token, const std::string&, const std::string&,
                                    const std::string& planetId, CallbackEventHandler callback)
{
    authorisedCall(*this, "Player_Technics_Fetch", token, {"planet_id", planetId}, std::move(callback));
}
