#pragma once

#include <string>
#include <vector>

#include "alerts/AlertRules.h"
#include "platform/JsonValue.h"

// What the alerts read of the replies the views poll, with no view in it. A reply is taken whole
// or not at all: one entry that cannot be read, or more entries than a player can have, throws
// kv::JsonReadError, since a list with holes would read as things that ended.
class AlertReplies {
public:
    static constexpr std::size_t kMostEntries = 2000;

    // "player_attacks_fetch": each entry's "fleet_id", "de_pl_id" and the landing from
    // "forward_time" less "server_time", counted from `now` (not known when they are no date-times,
    // as the views count such an attack without its time). Planet names are the caller's.
    static std::vector<AlertRules::IncomingAttack> attacks(const kv::JsonValue& reply, double now);
    // "Process_Queue" of `processType`: each process's "id", "planet_id", its item key and its end
    // from "time_left". A reply without a true "success" throws (it says nothing of the queue).
    static std::vector<AlertRules::Process> queue(const kv::JsonValue& reply, const std::string& processType,
                                                  double now);
    // The item key of a queue's entries: "building_id", "science_id", "ship_id" or "defence_id".
    static std::string itemKey(const std::string& processType);
    // "Dev_Fleets" showFleets: every fleet of every group of the reply's second member.
    static std::vector<AlertRules::Fleet> fleets(const kv::JsonValue& reply);
};
