#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The reads of the caller's planets: the planet list and the process queues.
class PlanetMethods {
  public:
    static void install(MethodDispatcher& methods);

    // "Player_Planets_Fetch": one member per planet, keyed by its id; [] when the caller has none.
    static Reply planets(MethodContext& ctx);
    // "Process_Queue": process_type, optional planet_id (the caller's): the processes of that queue.
    static Reply processQueue(MethodContext& ctx);
};

}  // namespace kvs
