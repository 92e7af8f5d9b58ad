#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// "Dev_Recycling" (rule book 8.2): the caller's recycling batches, a new batch of a planet's scrap
// and the collection of a ready one.
class RecyclingMethods {
  public:
    static void install(MethodDispatcher& methods);

    static Reply recycling(MethodContext& ctx);
};

}  // namespace kvs
