#pragma once

#include <string>

#include "fleet/FleetReplies.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "shell/LanguageManager.h"

namespace kv {
class Text;
}

// One fleet row of the fleet activity list: what the fleet does, where from and to, when it
// arrives and is back, and its recall and details buttons. The list fills it and names the row
// Fleet_<id>.
class DataObject_FleetActivity : public kv::Behaviour {
public:
    static constexpr const char* kRecallOk = textId("Recall order successful.");
    static constexpr const char* kRecallFailed = textId("Recall order failed!");

    void onCreate() override;

    int id = 0;
    int time1 = 0, time2 = 0;
    std::string missionType;
    std::string c_d1, c_d2, c_d3, c_a1, c_a2, c_a3;
    kv::Text* textMissionType = nullptr;
    kv::Text* textTime1 = nullptr;
    kv::Text* textTime2 = nullptr;
    kv::Text* textFrom = nullptr;
    kv::Text* textTo = nullptr;

    // Fills the row from one fleet of the list reply and names it after the fleet.
    void fill(const FleetReplies::Row& fleet);

    void recallFleet();
    void fleetInfo();
    // The replies need nothing of the row: the row may be gone (its fleet came home) when they
    // come, and their message is shown all the same.
    static void fleetActivityFeedback(const kv::JsonValue& response);
    static void fleetInfoFeedback(const kv::JsonValue& response);
    // The info box's text of a fleet's details, captions in the current language.
    static std::string detailsText(const FleetReplies::Details& details);
};
