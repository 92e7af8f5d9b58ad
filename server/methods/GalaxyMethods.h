#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// What the galaxy shows (rule book 6.3): its objects, one solar system, and the other players'
// planets found by points.
class GalaxyMethods {
  public:
    static void install(MethodDispatcher& methods);

    static Reply galaxy(MethodContext& ctx);
    static Reply search(MethodContext& ctx);
};

}  // namespace kvs
