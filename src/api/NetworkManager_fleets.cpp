// The fleet and galaxy calls.
#include <spdlog/spdlog.h>

#include "api/FleetForm.h"
#include "api/NetworkManager.h"
#include "api/RequestTask.h"

// Here the universe and world come from the arguments: being named, they hide the fields, unlike
// in the calls below that leave them unnamed. The points limits are the caller's text, while the
// c1 limits are fixed.
void NetworkManager::GetOpponents(const std::string& token, const std::string& gameId, const std::string& server,
                                  CallbackEventHandler callback, const std::string& up, const std::string& down)
{
    start(sendRequest(
        "?method=Search_Fetch", std::move(callback), true,
        {"game_id", gameId, "world_id", server, "points_up", up, "points_down", down, "c1_up", "99", "c1_down", "0"},
        authHeader(token)));
}

void NetworkManager::GalaxyFetch(const std::string& token, const std::string&, const std::string&,
                                 CallbackEventHandler callback)
{
    // With the first two parameters unnamed, gameId and server mean the manager's fields. No
    // position is sent, which sets this request apart from the two below that use the same method.
    start(sendPostRequest("?method=Galaxy_Fetch", std::move(callback), authHeader(token),
                          {{"game_id", gameId}, {"world_id", server}}, true));
}

void NetworkManager::GalaxyFetchPlanets(const std::string& token, const std::string&, const std::string&,
                                        const std::string& galaxy, const std::string& solar,
                                        CallbackEventHandler callback)
{
    // The type field is what asks for planets; without it the request would be the same as that of
    // GalaxyFetchScrap.
    start(sendPostRequest(
        "?method=Galaxy_Fetch", std::move(callback), authHeader(token),
        {{"game_id", gameId}, {"world_id", server}, {"galaxy", galaxy}, {"solar", solar}, {"type", "planets"}}, true));
}

// Shares Galaxy_Fetch with the two calls above and is recognised by having a galaxy and solar but
// no type.
void NetworkManager::GalaxyFetchScrap(const std::string& token, const std::string&, const std::string&,
                                      const std::string& galaxy, const std::string& solar,
                                      CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Galaxy_Fetch", std::move(callback), authHeader(token),
                          {{"game_id", gameId}, {"world_id", server}, {"galaxy", galaxy}, {"solar", solar}}, true));
}

// Builds the form from the caller's choices plus the send values kept by the game, then posts it.
// The two unnamed texts after the coordinates are ignored.
void NetworkManager::SendFleets(const std::string& token, const std::string&, const std::string&,
                                const std::string& planetId, const std::string& type, const OrderedTextMap& ships,
                                const OrderedTextMap& commanderShip, const std::string& raceId,
                                const std::vector<std::string>& coordinates, const std::string&, const std::string&,
                                const std::string& metal, const std::string& crystal, const std::string& gas,
                                CallbackEventHandler callback)
{
    // The members are filled by position and many are plain strings, so a swapped pair would
    // compile and send wrong data. Keep this order in step with the declaration of SendInput.
    FleetForm::SendInput input{gameId,        server,      planetId, type,    raceId, ships,
                               commanderShip, coordinates, metal,    crystal, gas,    m_game.fleetSendValues()};
    auto fields = FleetForm::sendFields(input);
    // No fields means that a number could not be read. Nothing is sent and the callback is not
    // called, so the caller gets no sign of the failure beyond the log.
    if (!fields) {
        spdlog::warn("Fleet not sent: the planet id, an amount or the speed is not a whole number");
        return;
    }
    start(sendPostRequest("?method=Fleets_Send", std::move(callback), authHeader(token), std::move(*fields), true));
}

// Takes the same ship maps as SendFleets but no target or cargo. The fields are put together right
// here and not by sendFields, so its whole number check does not apply.
void NetworkManager::CheckFleets(const std::string& token, const std::string&, const std::string&,
                                 const std::string& planetId, const std::string& type, const OrderedTextMap& ships,
                                 const OrderedTextMap& commanderShip, const std::string& raceId,
                                 CallbackEventHandler callback)
{
    // The ships field depends on the race as well as on the map, so raceId must belong to the
    // owner of these ships even though it is not sent as a field of its own.
    start(sendPostRequest("?method=Fleets_Check", std::move(callback), authHeader(token),
                          {{"game_id", gameId},
                           {"world_id", server},
                           {"planet_id", planetId},
                           {"ship", FleetForm::shipField(raceId, ships)},
                           {"commanderShip", FleetForm::commanderShipField(commanderShip, true)},
                           {"type", type}},
                          true));
}

// Not to be confused with getFleets below, which differs in the case of one letter. This one asks
// Fleets_Fetch about a single planet.
void NetworkManager::GetFleets(const std::string& token, const std::string&, const std::string&,
                               const std::string& planetId, CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Fleets_Fetch", std::move(callback), authHeader(token),
                          {{"game_id", gameId}, {"world_id", server}, {"planet_id", planetId}}, true));
}

// Needs both the planet and the fleet id, while getFleetInfo gets by with the fleet id and uses
// another server method.
void NetworkManager::FleetsDetails(const std::string& token, const std::string&, const std::string&,
                                   const std::string& planetId, const std::string& fleetId,
                                   CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Fleets_Details", std::move(callback), authHeader(token),
                          {{"game_id", gameId}, {"world_id", server}, {"planet_id", planetId}, {"fleet_id", fleetId}},
                          true));
}

// Goes out as a URL call, unlike its neighbours, which post forms. The mission is named by its
// process id, not by a fleet id.
void NetworkManager::MissionTravel(const std::string& token, const std::string&, const std::string&,
                                   const std::string& processId, CallbackEventHandler callback)
{
    start(sendRequest("?method=FLEET_TYPE_TRANSPORT", std::move(callback), true,
                      {"game_id", gameId, "world_id", server, "process_id", processId}, authHeader(token)));
}

void NetworkManager::getFleets(const std::string& token, const std::string&, const std::string&,
                               CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Dev_Fleets", observed(StateReply::Fleets, "", std::move(callback)),
                          authHeader(token), {{"game_id", gameId}, {"world_id", server}, {"action", "showFleets"}},
                          true));
}

void NetworkManager::recallFleet(const std::string& token, const std::string&, const std::string&,
                                 const std::string& fleetID, CallbackEventHandler callback)
{
    // The one call of the three that changes something: returnFleet orders the fleet back, where
    // showFleets and fleetDetails ask for data.
    start(sendPostRequest("?method=Dev_Fleets", std::move(callback), authHeader(token),
                          {{"game_id", gameId}, {"world_id", server}, {"fleet_id", fleetID}, {"action", "returnFleet"}},
                          true));
}

void NetworkManager::getFleetInfo(const std::string& token, const std::string&, const std::string&,
                                  const std::string& fleetID, CallbackEventHandler callback)
{
    start(sendPostRequest(
        "?method=Dev_Fleets", std::move(callback), authHeader(token),
        {{"game_id", gameId}, {"world_id", server}, {"fleet_id", fleetID}, {"action", "fleetDetails"}}, true));
}
