#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/JsonValue.h"

// What the galaxy search reads of its replies, with no view in it: a solar system with its sun and
// 24 positions ("Galaxy_Fetch" of type planets), the owner of a position among the search results
// ("Search_Fetch") and the object at a position ("Galaxy_Fetch" of one system). Every missing key
// throws kv::JsonReadError, which stops the callback.
class GalaxyReplies {
public:
    static constexpr int kPositions = 24;

    // Whether the reply's "sun" is anything but the JSON literal false: the system exists.
    static bool hasSun(const kv::JsonValue& reply);

    // What one position draws; nothing for an empty one, an unknown kind or a picture name too short.
    struct Picture {
        std::string sprite;  // empty: the position stays clear
        bool halfSize = false;
    };
    struct System {
        std::string sun;
        std::array<Picture, kPositions> positions;
    };
    static System system(const kv::JsonValue& reply);
    // "images/Planets/planet_" and the name cut from a planet's "images" JSON text (from index 16 to
    // the first '.'); none when the text is too short for it.
    static std::optional<std::string> planetPicture(const std::string& imagesJson);

    // The player planet at galaxy:system:position among the results of a search, its values (the
    // view puts their captions before them); none when none is there (the last match decides).
    struct Player {
        std::string name, alliance, points, activity;
        std::string coordinates;  // "c1 c2 c3"
    };
    static std::optional<Player> playerAt(const kv::JsonValue& results, const std::string& galaxy,
                                          const std::string& system, const std::string& position);
    // The object at the position among one system's objects, with its values; an asteroid or a
    // renegade base only (a scrap field is neither). The last match decides.
    struct Object {
        bool asteroid = false;
        std::string type;  // as the server names it
        // An asteroid's.
        std::string resources, lastChange, nextChange;
        // A renegade base's.
        std::string leaving;
    };
    static std::optional<Object> objectAt(const kv::JsonValue& results, const std::string& galaxy,
                                          const std::string& system, const std::string& position);
};
