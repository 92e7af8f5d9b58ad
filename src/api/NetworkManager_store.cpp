// The store calls: premium time, protection, vacation, ozone and resource packages, credits.
#include "api/NetworkManager.h"
#include "api/RequestTask.h"

// Common path of the store calls: `method` becomes the action, such as "?method=Dev_Premium", and
// the "action" form field picks the operation within that method. The token goes in through
// authHeader, apart from the form fields.
void NetworkManager::startPremiumCall(const char* method, const std::string& token, kv::FormFields fields,
                                      CallbackEventHandler callback)
{
    // game_id and world_id come from the network manager's own gameId and server as they stand
    // when the call is made. They lead the form, and the caller's fields follow in the order
    // given.
    kv::FormFields all{{"game_id", gameId}, {"world_id", server}};
    all.insert(all.end(), fields.begin(), fields.end());
    start(sendPostRequest(std::string("?method=") + method, std::move(callback), authHeader(token), std::move(all),
                          true));
}

void NetworkManager::showPackage(const std::string& token, const std::string& gameId, const std::string& server,
                                 const std::string& packageType, CallbackEventHandler callback)
{
    // Differs from buyPackage only in the action word. Both name the package in the packageType
    // field, where buyOzone and buyResource use packageId.
    startPremiumCall("Dev_Premium", token, {{"packageType", packageType}, {"action", "showPremiumPackages"}},
                     std::move(callback));
}

void NetworkManager::buyPackage(const std::string& token, const std::string& gameId, const std::string& server,
                                const std::string& packageType, CallbackEventHandler callback)
{
    startPremiumCall("Dev_Premium", token, {{"packageType", packageType}, {"action", "buyPackage"}},
                     std::move(callback));
}

void NetworkManager::showOzone(const std::string& token, const std::string& gameId, const std::string& server,
                               CallbackEventHandler callback)
{
    // No package is named, so the action word alone makes the request, as in showProtection and
    // getResourcePackages.
    startPremiumCall("Dev_Premium", token, {{"action", "showOzonePackages"}}, std::move(callback));
}

void NetworkManager::buyOzone(const std::string& token, const std::string& gameId, const std::string& server,
                              const std::string& packageType, const std::string& pid, CallbackEventHandler callback)
{
    // `packageType` travels as packageId and `pid` as planet_id. Both are plain strings, so a call
    // that swaps them still compiles.
    startPremiumCall("Dev_Premium", token, {{"packageId", packageType}, {"action", "buyOzone"}, {"planet_id", pid}},
                     std::move(callback));
}

void NetworkManager::buyProtection(const std::string& token, const std::string& gameId, const std::string& server,
                                   CallbackEventHandler callback)
{
    // The purchase goes out under the word getProtection; showProtection sends its own word.
    startPremiumCall("Dev_Premium", token, {{"action", "getProtection"}}, std::move(callback));
}

void NetworkManager::buyVacation(const std::string& token, const std::string& gameId, const std::string& server,
                                 CallbackEventHandler callback)
{
    startPremiumCall("Dev_Premium", token, {{"action", "getVacation"}}, std::move(callback));
}

void NetworkManager::showProtection(const std::string& token, const std::string& gameId, const std::string& server,
                                    CallbackEventHandler callback)
{
    startPremiumCall("Dev_Premium", token, {{"action", "showProtection"}}, std::move(callback));
}

void NetworkManager::getResourcePackages(const std::string& token, const std::string& gameId, const std::string& server,
                                         CallbackEventHandler callback)
{
    startPremiumCall("Dev_Premium", token, {{"action", "showResourcePackages"}}, std::move(callback));
}

void NetworkManager::buyResource(const std::string& token, const std::string& gameId, const std::string& server,
                                 const std::string& packageType, const std::string& pid, CallbackEventHandler callback)
{
    // The currency is fixed to credits, so callers cannot choose another; apart from that field
    // and the action word the form matches buyOzone's.
    startPremiumCall(
        "Dev_Premium", token,
        {{"packageId", packageType}, {"currencyType", "credits"}, {"action", "buyResources"}, {"planet_id", pid}},
        std::move(callback));
}

void NetworkManager::buyCredits(const std::string& token, const std::string& gameId, const std::string& server,
                                const std::string& packageID, const std::string& buyToken, const std::string& username,
                                CallbackEventHandler callback)
{
    // This goes to Dev_IAP, and the arguments change names on the way: packageID becomes
    // productId, buyToken purchaseToken, username buyUserName. `token` authorises the call while
    // `buyToken` is part of the form, so the two must not be mixed up.
    startPremiumCall(
        "Dev_IAP", token,
        {{"productId", packageID}, {"purchaseToken", buyToken}, {"buyUserName", username}, {"action", "IAP"}},
        std::move(callback));
}

void NetworkManager::getCredits(const std::string& token, const std::string& gameId, const std::string& server,
                                CallbackEventHandler callback)
{
    // Shares Dev_IAP with buyCredits, so the action word is what tells the two apart.
    startPremiumCall("Dev_IAP", token, {{"action", "credits"}}, std::move(callback));
}
