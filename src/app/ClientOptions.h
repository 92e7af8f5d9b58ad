#pragma once

#include <chrono>
#include <string>

namespace kvapp {

// What the command line asked for.
struct ClientOptions {
    std::string configFile;  // empty: the shipped config/demo.json of the asset folder
    bool demo = false;       // run the demo universe in-process and point the configuration at it
    std::string dataDir;     // empty: the user's data folder (DataDirectory)
    bool headless = false;   // no window even when there is a display
    std::string script;      // a script file, "-" for standard input, empty for none
    bool tour = false;       // run the built-in tour script
    std::string assetDir;
    std::string language;  // a language code for this run, over the player's stored choice
    bool verbose = false;
    // When the program began (main() makes its options first): the start-up figure counts from it.
    std::chrono::steady_clock::time_point mainBegan = std::chrono::steady_clock::now();
};

}  // namespace kvapp
