#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The store (rule book 8.1 and 8.3): "Dev_Premium" for premium time, ozone and resource packages,
// protection and vacation modes and the repair of units, "Dev_IAP" for credits. Every purchase is
// paid, recorded and told in a payment message (folder 7) in the method's one transaction. A
// reply holds the word "success" exactly when the client should say "Order successfully sent!".
class StoreMethods {
  public:
    static void install(MethodDispatcher& methods);

    static Reply premium(MethodContext& ctx);
    static Reply credits(MethodContext& ctx);

    static constexpr const char* notEnoughCredits =
        "You do not have enough Credits in your account. You can purchase Credits in the store.";
    static constexpr const char* notEnoughStars = "You do not have enough stars.";
    static constexpr const char* protectedNow = "You are currently in protection mode";
    static constexpr const char* protectionLimit =
        "You cannot use this option. You have reached the limit of 1 protection modes of this month.";
    static constexpr const char* protectionTooSoon =
        "You can use this option again 48 hours after your last protection mode has ended.";
    static constexpr const char* repaired = "Successful repair! Your units are ready for action.";
    static constexpr const char* unitsGone = "The selected units are not available.";
    static constexpr const char* purchaseNotValid = "Purchase not valid.";
    static constexpr int paymentsFolder = 7;
};

}  // namespace kvs
