#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The account's own methods: registering ("Auth_Register"), logging in ("auth_login"), choosing the
// race ("Player_Race_Set"), reading the account ("Dev_Player") and its capsules
// ("Premium_Capsules_Fetch").
class AccountMethods {
  public:
    static void install(MethodDispatcher& methods);

    // user, pass, email, terms: a new account with its home planet in the request's world.
    static Reply registration(MethodContext& ctx);
    // user, pass: a new session token and the player, or the positional failure.
    static Reply login(MethodContext& ctx);
    // race_id 1..3, once per account.
    static Reply race(MethodContext& ctx);
    // action=playerInfo: the caller's resource points.
    static Reply player(MethodContext& ctx);
    // [resource, speed, shield]: the caller's capsules.
    static Reply capsules(MethodContext& ctx);

    static constexpr const char* wrongLogin = "Invalid username and/or password";
    static constexpr int newAccountCredits = 50;
    static constexpr int welcomeFolder = 2;
};

}  // namespace kvs
