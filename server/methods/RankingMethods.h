#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// "Dev_Ranking": the commanders of a world by ranking points (resource points ÷ 1,000 + battle points).
class RankingMethods {
  public:
    static void install(MethodDispatcher& methods);

    // {"commander":[{"rank","name","race_id","points","alliance"},...]}, highest first, ties by the
    // older account, at most `listed` entries.
    static Reply ranking(MethodContext& ctx);

    static constexpr int listed = 100;
};

}  // namespace kvs
