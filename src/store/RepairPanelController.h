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
}  // namespace kv

// The repair panel: units damaged in battle, in batches the player can pay to repair. Each
// showing asks once per planet for its batches; the rows (named "RepairBatch_<id>") follow in the
// order the replies arrive. A listing round that a later one replaced adds nothing. A repair the
// server confirms, or refuses because the units are gone, is told and the list is built anew.
class RepairPanelController : public kv::Behaviour, public kv::SingleInstance<RepairPanelController> {
public:
    static constexpr float kFirstRowPos = 580;
    static constexpr float kRowStep = 200;
    // The line under the last row that says how many batches have no row.
    static constexpr float kNoteWidth = 900;
    static constexpr float kNoteHeight = 80;
    static constexpr const char* kRowTemplate = "Prefabs/RepairBatch";
    static constexpr const char* kRepairedMessage = textId("Successful repair! Your units are ready for action.");
    static constexpr const char* kGoneMessage = textId("The selected units are not available.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    std::string repairBatchObject = kRowTemplate;
    kv::Node* contentField = nullptr;
    float ySpawn = kFirstRowPos;
    std::string curPId;
    std::vector<kv::NodeRef> batchList;

    void reloadList();
    void onListing(const kv::JsonValue& reply, unsigned round);
    // Sends the repair of one batch; the reply comes here.
    void repair(const std::string& batchID);
    void onRepaired(const kv::JsonValue& reply);

private:
    void close();
    void addRow(const kv::JsonValue& record);
    static void showIndicator(bool on);

    kv::ScrollView* m_scroll = nullptr;
    kv::LatestReply m_round;
    // Batches of this round's replies that got no row.
    std::size_t m_leftOut = 0;
};
