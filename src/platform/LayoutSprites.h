#pragma once

#include <map>
#include <string>
#include <vector>

namespace kv {

class Resources;

// The sprites a layout file shows, read from the file alone, before (or without) building it: the
// images of the nodes that are active, with their templates, in the order they come. `shown` sets
// whether the nodes of those names are active, whatever their files say (the views the client
// shows and hides at start). Only a forecast, for decoding images ahead: what the built screen
// draws may differ where code changes it; a file that cannot be read gives what was found so far.
class LayoutSprites {
public:
    static std::vector<std::string> shown(const Resources& resources, const std::string& file,
                                          const std::map<std::string, bool>& shown);
};

}  // namespace kv
