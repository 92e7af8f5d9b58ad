#pragma once

// The message folders as the server numbers them ("type" of "Player_Messages_fetch").
class Constants {
public:
    static constexpr const char* M_SEND = "0";
    static constexpr const char* M_PERSONAL = "1";
    static constexpr const char* M_ADMINISTRATIVE = "2";
    static constexpr const char* M_REPORTS = "3";
    static constexpr const char* M_FLEETS = "4";
    static constexpr const char* M_ALLIANCE = "5";
    static constexpr const char* M_WALL = "6";
    static constexpr const char* M_PAYMENTS = "7";
    static constexpr const char* M_FEEDBACK = "8";
    static constexpr const char* M_ACHIEVEMENTS = "9";
    static constexpr const char* M_ARENA_REPORTS = "10";
    static constexpr const char* M_TEAM_REPORTS = "11";

    // The folders whose unread messages light the icon and are counted in the window, in the
    // window's order.
    static constexpr const char* kCountedFolders[] = {M_PERSONAL, M_ADMINISTRATIVE, M_REPORTS,       M_FLEETS,
                                                      M_ALLIANCE, M_ACHIEVEMENTS,   M_ARENA_REPORTS, M_TEAM_REPORTS};
};
