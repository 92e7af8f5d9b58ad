/*
 * Builds the reply as JSON text from arithmetic on the fleet's index alone, so equal arguments
 * give equal text.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kvbench {

// A Fleets_Fetch reply of `count` fleets under way, `second` seconds after the first reply;
// `firstId` the first fleet's id.
inline std::string fleetsText(int count, int second = 0, int firstId = 500)
{
    nlohmann::ordered_json outbound = nlohmann::ordered_json::array(), returning = outbound;
    const char* missions[] = {"attack", "transport", "espionage", "recycle", "sunSupport"};
    // Every third fleet, starting with the first, is returning: of six, 0 and 3 return while 1, 2,
    // 4 and 5 are outbound.
    for (int i = 0; i < count; ++i)
        (i % 3 ? outbound : returning)
            .push_back({{"id", firstId + i},
                        {"fleetType", missions[i % 5]},
                        {"at_c1", "2"},
                        {"at_c2", std::to_string(1 + i % 50)},
                        {"at_c3", "4"},
                        {"de_c1", std::to_string(1 + i % 5)},
                        {"de_c2", std::to_string(1 + i * 7 % 50)},
                        {"de_c3", std::to_string(1 + i % 24)},
                        {"time1", 600 + i * 37 - second},
                        {"time2", 1200 + i * 74 - second}});
    // The order inside groups matters, outbound before returning; with no fleets both are still
    // present as empty arrays.
    return nlohmann::ordered_json{{"count", count}, {"groups", {outbound, returning}}}.dump();
}

}  // namespace kvbench
