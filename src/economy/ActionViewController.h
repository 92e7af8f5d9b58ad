#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/LatestReply.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"
#include "shell/Planet.h"
#include "ui/PlanetHeader.h"

namespace kv {
class Image;
class Node;
class Text;
}  // namespace kv
class ActionRowList;
class CreateActionElement;
struct EconomyListKind;

// The screen of one economy list of the current planet: its buildings, the player's sciences or
// ship upgrades (both on the first planet), its ships with the commander ships, or its defences.
// The planet view sets GameManager.actionType and shows it. It shows the planet's name, picture,
// resources and bars, asks for the list, its queue, the incoming attacks and the planets, repeats
// the requests every 3 seconds until the list arrives, and makes one row per item under the list
// container; the rows refresh themselves. It owns the remaining-time display with its countdown,
// the help window and the handlers of the commander ship orders.
//
// Replies are applied only while this view shows the list that asked for them, in the showing
// that asked: a reply from an earlier showing, or for a list since left, changes nothing. Nothing
// reads past the planet list: a chosen planet the list no longer holds sends the player back.
class ActionViewController : public kv::Behaviour, public kv::SingleInstance<ActionViewController> {
public:
    static constexpr double kRetrySeconds = 3;
    // Rows' queue asks closer together than this share one request.
    static constexpr double kRowQueueSpacing = 1;
    static constexpr const char* kRowTemplate = "Prefabs/BuildingsPrefab";
    static constexpr const char* kComShipTemplate = "Prefabs/ComShipsPrefab";
    static constexpr const char* kContainerGroup = "ScrollContainer";

    void onCreate() override;
    void onShow() override;
    void update(double dt) override;
    void onHide() override;
    void onDestroy() override;

    // Layout.
    PlanetHeader header;
    kv::Node* mainContainer = nullptr;
    int elementHeight = 220;
    int elementSpacing = 16;
    kv::Node* helpWindow = nullptr;
    kv::Node* helpButton = nullptr;
    kv::Text* timeRemaining = nullptr;
    kv::Text* listTitle = nullptr;

    // State.
    Planet currentPlanet;
    // A list request of a list that sends one at a time is on its way.
    bool listRequested = false;
    bool shipsReady = false;
    bool comShipsReady = false;
    std::vector<std::string> upgradeNames;
    double retryTimer = 0;
    bool doRetry = false;
    bool showTimer = false;
    double timeRemainingTimer = 0;

    void GetInfo();
    void pushedRefresh();
    void openHelp();
    void OnBackButtonClick();
    // Asks every row for the remaining time of its process; the display shows their sum.
    void callGetBuildingTime();
    void SetContainerSize(int childNum);

    // Replies. `list` is the list that asked.
    void OnListInfo(const EconomyListKind& list, const kv::JsonValue& response);
    void OnCommanderShipsInfo(const kv::JsonValue& response);
    void OnComShipsUpgInfo(const kv::JsonValue& response);
    void OnQueueInfo(const std::string& list, const kv::JsonValue& response);
    void OnPlanetsInfo(const kv::JsonValue& response);
    void OnAttackInfo(const kv::JsonValue& response);
    void OnComShipTrain(const kv::JsonValue& response);
    void OnComShipUpgrade(const kv::JsonValue& response);

    // What a row's remaining-time reply adds to the display (and starts its countdown).
    void addRemainingTime(int hours, int minutes, int seconds);
    // One queue request for the rows that ask in this frame; the reply goes to every row.
    void askRowQueue();
    // The rows of one list (its group), in the order they sit in the container.
    std::vector<kv::Node*> rowsOf(const std::string& group) const;
    // The id of the current planet and of the first planet; empty when the list has none.
    std::string currentPlanetId() const;
    std::string firstPlanetId() const;
    // Whether this view is current and shows `list`.
    bool showsList(const std::string& list) const;

private:
    // The handler `fn` for a reply of this showing only.
    template <typename Fn>
    auto forThisVisit(Fn fn);
    void requestList(const std::string& actionType);
    void askForQueue(const EconomyListKind& list);
    // One row per record of the list (for ships, once the commander ships are in too).
    void makeRows(const EconomyListKind& list);
    // `anew`: every row of the group made anew from the records; else only the missing ones.
    void CreateBuilding(const std::string& group, std::size_t items, const std::vector<int>& ids, bool anew = true);
    void addMissingRows(const std::string& group, std::size_t items, const std::vector<int>& ids);
    void CreateUpgrade();
    // `shipsAnew`: the ship records were just read (else a commander ship reply came).
    void CreateShips(bool shipsAnew);
    CreateActionElement* makeRow(const char* prefab, const std::string& group, int id);
    void countDown(double dt);
    bool takeChosenPlanet();
    void leaveForMissingPlanet();
    void showIndicator(bool on);
    void hookDialog();

    kv::Node* m_scroll = nullptr;
    // What the rows are handed: it forwards to this view and goes with it.
    std::shared_ptr<ActionRowList> m_rowLink;
    // The showing that asked: a reply of an earlier one changes nothing.
    kv::LatestReply m_visit;
    double m_rowQueueAskedAt = -kRowQueueSpacing;
    // The list whose rows are made anew once its queue reply is read.
    std::string m_rebuildAfterQueue;
};
