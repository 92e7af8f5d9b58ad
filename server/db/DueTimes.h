#pragma once

namespace kvs {

// The time of a row's next event, as SQL over the row's own columns. Schema step 7 indexes these
// very expressions per world; SQLite uses such an index only for a query that spells the expression
// the same way, so every query about due rows takes it from here.
struct DueTimes {
    // A fleet's arrival while outbound, the end of its stay (one flight before it is home) while
    // holding, else its return.
    static constexpr const char* fleet =
        "(CASE state WHEN 'outbound' THEN arrive_at WHEN 'holding' THEN return_at - (arrive_at - depart_at) "
        "ELSE return_at END)";
    // A process's end or, for units, the next unit's time if that comes first.
    static constexpr const char* process =
        "(CASE WHEN unit_seconds > 0 THEN MIN(end_at, start_at + (delivered + 1) * unit_seconds) ELSE end_at "
        "END)";
    // A galaxy object's next change or its leaving, whichever comes first.
    static constexpr const char* galaxyObject = "MIN(next_change, leaving_at)";
};

}  // namespace kvs
