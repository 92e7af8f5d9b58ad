#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/core/Reply.h"
#include "server/core/RequestOrigin.h"
#include "server/core/RequestParams.h"
#include "server/core/Universe.h"
#include "server/methods/MethodDispatcher.h"
#include "server/methods/Services.h"

namespace kvs {

class Connections;
class Database;

// Runs one game method on the calling thread's connection, in the transaction the method declares:
// 1. a read transaction: the session is checked (an unknown or ended one answers 401) and the
//    settlement asked whether anything is due; a reading method with nothing due (the session's
//    last use included, written once a minute) runs right there, in parallel with other requests;
// 2. otherwise (a writing method, or something due) a write transaction: the session is checked
//    again, the rows whose time is over are swept when a minute has passed since the last sweep
//    (ExpiredRows), the caller's world and account are settled up to `now`, the method runs, and all
//    of it is committed together, or undone when the reply is a system error.
// Methods with Access::OwnTransactions run with no transaction open.
class MethodRunner {
  public:
    struct Call {
        std::string_view name;
        const MethodDispatcher::Method& method;
        const Universe& universe;
        int world = 0;
        const RequestParams& params;
        // The session token of the Authorization header, when it has one.
        std::optional<std::string_view> token;
        std::int64_t now = 0;
        RequestOrigin origin{};
    };

    MethodRunner(Connections& connections, const Services& services)
        : connections_(connections), services_(services) {}

    Reply run(const Call& call);

  private:
    // The caller as the session names it, or the reply that refuses the request.
    struct Admission {
        std::int64_t accountId = 0;
        int world = 0;
        // The session's last use is to be written.
        bool touch = false;
        std::optional<Reply> refusal;
    };

    Admission admit(const Call& call, Database& db) const;
    Reply invoke(const Call& call, Database& db, const Admission& caller) const;
    Reply runRead(const Call& call, Database& db, bool& needsWrite) const;
    Reply runWrite(const Call& call, Database& db) const;

    Connections& connections_;
    const Services& services_;
};

}  // namespace kvs
