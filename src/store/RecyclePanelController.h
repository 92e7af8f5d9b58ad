#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/NodeRef.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class InputField;
class Node;
class ScrollView;
}  // namespace kv

// The recycling panel: the player's recycling batches, asked for at once and then every second
// while shown, one row per batch named after it ("RecycleBatch_7") with its times, contents and
// its GET or WAIT button; and the form that starts a batch of scrap on the current planet. The
// server decides what a batch yields and when it can be collected. The scrap panel of the planet
// view opens it.
class RecyclePanelController : public kv::Behaviour, public kv::SingleInstance<RecyclePanelController> {
public:
    static constexpr float kFirstRowPos = 1050;
    static constexpr float kRowStep = 275;
    static constexpr double kPollSeconds = 1;
    // The line under the last row that says how many batches have no row.
    static constexpr float kNoteWidth = 900;
    static constexpr float kNoteHeight = 80;
    static constexpr const char* kRowTemplate = "Prefabs/RecycleItem";
    static constexpr const char* kSumMessage = textId("Metal, crystal, and gas must add up to 100.");
    static constexpr const char* kNumberMessage = textId("Scrap and percentages must be whole numbers.");

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onDestroy() override;

    kv::Node* contentField = nullptr;
    kv::Node* addBatchPanel = nullptr;
    kv::InputField* inScrap = nullptr;
    kv::InputField* inMetal = nullptr;
    kv::InputField* inGas = nullptr;
    kv::InputField* inCrystal = nullptr;
    std::vector<kv::NodeRef> recycleItems;
    float ySpawn = kFirstRowPos;
    std::string recycleObject = kRowTemplate;

    void openAddBatch();
    void makeBatch();
    void loadBatches();
    void onTable(const kv::JsonValue& reply);

    // The id of the current planet (PlayerManager.planets[GameManager.chosenPlanetID]); none when
    // the list holds no such planet.
    static std::optional<std::string> currentPlanetId();
    // A form field's whole number: decimal digits with an optional minus sign and nothing around
    // them, within 64 bits.
    static std::optional<long long> wholeNumber(const std::string& text);

private:
    void openFromPlanet();
    void close();
    void loggedOut();
    void fail(const char* message);
    void clearRows();

    kv::ScrollView* m_scroll = nullptr;
    kv::Scheduler::Id m_poll = 0;
    // The compact text of the table the rows show; empty when none is laid out whole.
    std::string m_shownTable;
};
