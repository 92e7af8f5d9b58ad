#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kvs {

// A battle between two sides (rule book 6.4). Deterministic: the same forces always give the same
// outcome. Pure: the caller loads the units with their bonuses and applies the losses.
class Battle {
  public:
    struct Unit {
        std::int64_t count = 0;
        std::int64_t attack = 0;  // per unit
        std::int64_t hull = 0;    // per unit; a shield's points
        std::int64_t cost = 0;    // metal + crystal + gas per unit
        std::int64_t debris = 0;  // metal + crystal per unit
        // Attack per unit against defences (bombers deal double); 0 means the same as `attack`.
        std::int64_t attackOnDefences = 0;
        bool defence = false;
        // A shield takes the enemy's fire before anything else of its side, until its points are gone.
        bool shield = false;
        std::int64_t worn = 0;  // shield points lost so far
    };
    // Units by key ("s3" ship 3, "d1" defence 1).
    using Side = std::map<std::string, Unit>;
    struct Outcome {
        Side attacker, defender;  // the survivors
        int rounds = 0;
        // "attacker", "defender" or "draw"
        std::string winner;
        std::int64_t attackerDestroyed = 0, defenderDestroyed = 0;  // cost destroyed of each side
        std::int64_t debris = 0;                                    // 30 % of metal + crystal lost
    };

    static Outcome fight(Side attacker, Side defender, int rounds);
    static std::int64_t count(const Side& side);
};

}  // namespace kvs
