#pragma once

#include <optional>
#include <string>

// The remaining-time display of the action view: hours, minutes and seconds, filled from the
// boost question of each row's process and counted down by the seconds that pass. Plain arithmetic; the
// view keeps the values in GameManager's totalHr, totalMin and totalSec.
class RemainingTime {
public:
    struct Parts {
        int hours = 0, minutes = 0, seconds = 0;
    };

    // The time in a boost question: H...H:MM:SS beginning ten characters after the first "will t"
    // ("This process will take 02:15:09 more...", "... will take 266:40:00 more..."), two or more
    // hour digits. Empty when there is none, or when those characters are no such time.
    static std::optional<Parts> fromBoostMessage(const std::string& message);
    // Adds `more` to `total`, carrying seconds into minutes and minutes into hours.
    static void add(Parts& total, const Parts& more);
    // `seconds` down (01:00:00 less one is 00:59:59); it rests at 00:00:00.
    static void subtract(Parts& total, double seconds);
    // HH:MM:SS, each at least two digits.
    static std::string text(const Parts& total);
};
