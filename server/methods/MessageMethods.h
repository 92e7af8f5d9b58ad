#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// "Player_Messages_fetch" (rule book 7): the unread and total counts of every folder, or the
// newest messages of one folder, which listing marks read in the same transaction.
class MessageMethods {
  public:
    static void install(MethodDispatcher& methods);

    static Reply messages(MethodContext& ctx);

    static constexpr int listed = 50;
};

}  // namespace kvs
