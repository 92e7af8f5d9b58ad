#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace kvs {

// One universe of the demo: its key (as the portal lists it), its shown name and its world numbers.
struct Universe {
    std::string key;
    std::string name;
    std::vector<int> worlds;

    bool hasWorld(int world) const { return std::find(worlds.begin(), worlds.end(), world) != worlds.end(); }
};

}  // namespace kvs
