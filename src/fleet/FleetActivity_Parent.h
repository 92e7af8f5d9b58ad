#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/NodeRef.h"
#include "shell/LanguageManager.h"

namespace kv {
class Text;
}

// The fleet activity list: every fleet of the player under way, asked for once a second while
// shown and rebuilt from each reply, so the times count down by refreshing. A fleet listed again
// keeps its row (filled anew); the rows of fleets no longer listed go.
class FleetActivity_Parent : public kv::Behaviour {
public:
    static constexpr const char* kRowTemplate = "Prefabs/FleetActivity";
    static constexpr double kRefreshSeconds = 1.0;
    // Rows stack downward from this anchored height at this step.
    static constexpr float kFirstRowY = 517;
    static constexpr float kRowStep = 210;
    // The line under the last row that says how many fleets have no row.
    static constexpr float kNoteWidth = 900;
    static constexpr float kNoteHeight = 80;
    static constexpr const char* kNoFleets = textId("No fleets under way.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;

    kv::Node* fleetActivityWindow = nullptr;
    std::vector<kv::NodeRef> fleetList;
    kv::Node* activityPanel = nullptr;
    kv::Text* activityList = nullptr;
    int slot1 = 0, slot2 = 0, slot3 = 0;

    void getFleetActivity();
    void fleetActivityFeedback(const kv::JsonValue& response);
    void getActivityList();
    void closeActivityPanel();

private:
    void fitContent(std::size_t rows);
    void back();
    kv::Node* m_content = nullptr;
    kv::Node* m_back = nullptr;
    kv::Text* m_noFleets = nullptr;
};
