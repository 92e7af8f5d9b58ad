#pragma once

#include "server/MethodContext.h"
#include "server/Reply.h"

namespace kvs {

class MethodDispatcher;

// The account's own methods: logging in ("auth_login") and reading the account ("Dev_Player").
class AccountMethods {
  public:
    static void install(MethodDispatcher& methods);

    // user, pass: a new session token and the player, or the positional failure.
    static Reply login(MethodContext& ctx);
    // action=playerInfo: the caller's resource points.
    static Reply player(MethodContext& ctx);

    static constexpr const char* wrongLogin = "Invalid username and/or password";
};

}  // namespace kvs
