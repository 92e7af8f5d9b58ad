#pragma once

#include <cstdint>

namespace kvs {

// Points of an account (rule book 9.2).
class Points {
  public:
    // Ranking points: resource points ÷ 1,000 (whole division) + battle points.
    static std::int64_t ranking(std::int64_t resourcePoints, std::int64_t battlePoints) {
        return resourcePoints / 1000 + battlePoints;
    }
};

}  // namespace kvs
