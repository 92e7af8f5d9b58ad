#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/LatestReply.h"
#include "platform/NodeRef.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class Node;
class ScrollView;
class Text;
}  // namespace kv

// The messages window: the unread count of each counted folder, and the messages of the folder
// the player picks. A folder's messages are listed one row per message, named after the message
// ("Message_12"), each showing the message's text as the server wrote it in JSON; the battle
// report folder lists instead one button per report ("BattleReport_<report id>") after the sample
// battle, each opening the report's page in the browser. The window never sends, deletes or
// marks messages. A reply to an earlier folder choice than the last one is dropped.
class MessageWindow : public kv::Behaviour, public kv::SingleInstance<MessageWindow> {
public:
    static constexpr float kFirstButtonPos = 1100;
    static constexpr float kButtonStep = 100;
    static constexpr const char* kReportHint = textId("ZOOM IN & TAP ON SHOW BATTLE BUTTON TO SHOW LIVE SIMULATION");
    static constexpr const char* kSeparator = "\n-----------\n";
    static constexpr const char* kSampleLabel = textId("Sample battle");
    static constexpr const char* kReportButtonTemplate = "Prefabs/BattleReportButton";
    static constexpr const char* kMessageRowTemplate = "Prefabs/MessageRow";
    // The most of a message's text that its row shows, a dozen lines or so; the rest is cut with an
    // ellipsis. Rows are measured line by line: a full list of rows twice as long takes the best
    // part of a second to lay out.
    static constexpr std::size_t kMostRowTextBytes = 1024;
    // The line under the last row that says how many messages have no row.
    static constexpr float kNoteWidth = 900;
    static constexpr float kNoteHeight = 80;

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    // The listed messages: each one's JSON text followed by kSeparator, as its rows show them.
    std::string messages;
    kv::Text* msgPersonal = nullptr;
    kv::Text* msgAdmin = nullptr;
    kv::Text* msgReport = nullptr;
    kv::Text* msgFleet = nullptr;
    kv::Text* msgAlliance = nullptr;
    kv::Text* msgAchieve = nullptr;
    kv::Text* msgArena = nullptr;
    kv::Text* msgTeam = nullptr;
    kv::Text* textInfo = nullptr;
    kv::Node* searchIcon = nullptr;
    kv::Node* planetView = nullptr;
    kv::Node* contentHolder = nullptr;
    std::string reportLinkButton = kReportButtonTemplate;
    float buttonLinkPos = kFirstButtonPos;
    std::vector<kv::NodeRef> buttonList;

    // Lists folder `x` (a code of Constants).
    void getMessages(int x);
    // The replies of a folder: one row per message; for the battle reports, one button per report
    // after the sample battle.
    void messageHandler(const kv::JsonValue& response);
    void reportHandler(const kv::JsonValue& response);

    // The address of the report page for a report message's JSON text (ReportLink), for the
    // session's universe and world.
    std::string getReportLink(const std::string& fullMsg) const;

private:
    void showCounts(const kv::JsonValue& response);
    void addReportButton(const std::string& name, const std::string& link, const std::string* label);
    void addMessageRow(const kv::JsonValue& message);
    void clearList();
    void destroyReportButtons();
    void fitList();
    static void hideIndicator();

    kv::Node* m_messageList = nullptr;
    kv::ScrollView* m_scroll = nullptr;
    std::vector<kv::Text*> m_counts;
    std::vector<kv::NodeRef> m_rows;
    float m_rowTop = 0;
    kv::LatestReply m_round;
};
