// The recycling and repair calls.
#include "api/NetworkManager.h"
#include "api/RequestTask.h"

// startPremiumCall takes the bare method name, without the "?method=" prefix, and the fields
// special to this call. The gameId and server arguments are not handed to it.
void NetworkManager::recycleGetTable(const std::string& token, const std::string& gameId, const std::string& server,
                                     CallbackEventHandler callback)
{
    startPremiumCall("Dev_Recycling", token, {{"type", "getProcessesTable"}}, std::move(callback));
}

void NetworkManager::recycleAdd(const std::string& token, const std::string& gameId, const std::string& server,
                                const std::string& scrap, const std::string& metal, const std::string& crystal,
                                const std::string& gas, const std::string& planetId, CallbackEventHandler callback)
{
    // The type field tells the Dev_Recycling calls apart: getProcessesTable, add or get. The
    // amounts are text and go on as given, so they must be valid before this call.
    startPremiumCall("Dev_Recycling", token,
                     {{"type", "add"},
                      {"recycling", scrap},
                      {"metal", metal},
                      {"crystal", crystal},
                      {"gas", gas},
                      {"planet_id", planetId}},
                     std::move(callback));
}

// Refers to an existing entry by its id, where recycleAdd describes a new one by its amounts.
void NetworkManager::recycleGet(const std::string& token, const std::string& gameId, const std::string& server,
                                const std::string& itemID, const std::string& planetId, CallbackEventHandler callback)
{
    startPremiumCall("Dev_Recycling", token, {{"id", itemID}, {"type", "get"}, {"planet_id", planetId}},
                     std::move(callback));
}

void NetworkManager::getRepairPackages(const std::string& token, const std::string& gameId, const std::string& server,
                                       const std::string& pID, CallbackEventHandler callback)
{
    // Built directly rather than through startPremiumCall, so the named gameId and server
    // arguments are what is sent; they hide the fields.
    start(sendPostRequest(
        "?method=Dev_Premium", std::move(callback), authHeader(token),
        {{"game_id", gameId}, {"world_id", server}, {"action", "showRepairBatches"}, {"planet_id", pID}}, true));
}

void NetworkManager::repairPackage(const std::string& token, const std::string& gameId, const std::string& server,
                                   const std::string& id, CallbackEventHandler callback)
{
    // The id chosen by the caller travels under the name "batches". No planet goes with it, unlike
    // in getRepairPackages.
    startPremiumCall("Dev_Premium", token, {{"action", "repairBatches"}, {"batches", id}}, std::move(callback));
}
