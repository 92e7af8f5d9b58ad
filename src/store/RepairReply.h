#pragma once

#include <string>
#include <vector>

#include "platform/JsonValue.h"
#include "shell/Planet.h"

// The repair calls' replies ("Dev_Premium"): a batch record of the listing, and the outcome of a
// repair. A key missing, or a count or price that is no whole number, throws kv::JsonReadError.
class RepairReply {
public:
    struct Batch {
        std::string batchID;
        std::string unitName;
        std::string unitNum;
        std::string cost;
        std::string planetID;
        // The name of the player's planet with that id: the last one when several match, empty
        // when none does.
        std::string planetName;
    };
    enum class Outcome { repaired, gone, none };

    // Whether a listing reply's "status" reads True: only then are its records shown.
    static bool listed(const kv::JsonValue& reply);
    static Batch batch(const kv::JsonValue& record, const std::vector<Planet>& planets);
    // What a row shows of its batch.
    static std::string info(const Batch& batch);
    // Repaired: "status" True and "Successful repair!" in the message; gone: not True and "The
    // selected units are not available"; anything else: none.
    static Outcome outcome(const kv::JsonValue& reply);
};
