#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/NetworkManager.h"
#include "economy/ActionRowButtons.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/Scheduler.h"
#include "shell/Building.h"
#include "shell/Defence.h"
#include "shell/LanguageManager.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"

namespace kv {
class Button;
class Image;
class Node;
class Text;
}  // namespace kv
class ActionRowList;
class LocalizedText;
struct EconomyListKind;

// One row of the action view's list: a building, science, ship upgrade, ship kind or defence kind.
// Its kind is the list shown when it was made. It shows the item's name, level or count and
// picture, orders it, cancels the running order (after a confirmation), demolishes a building
// level, boosts the running process after the server's question, asks for the remaining time and
// shows the item's help with its costs. It refreshes itself from the player's item lists every
// 4.5 seconds; the view never walks its rows.
//
// Replies, invocations, the boost question and the quantity chooser refer to the row weakly: once
// it is destroyed they do nothing. The row is named after its item ("Buildings_5").
class CreateActionElement : public kv::Behaviour {
public:
    static constexpr double kRefreshSeconds = 4.5;
    static constexpr double kSpeedUpDelay = 5;
    static constexpr double kDefenceWait = 11;
    static constexpr const char* kBuildGroup = "UpgButton";
    static constexpr const char* kCancelQuestion = textId("Are you sure you want to cancel?");

    void onCreate() override;
    void onShow() override;
    void onStart() override;
    void update(double dt) override;
    void onHide() override;

    std::string rowKind;
    int id = 0;
    std::shared_ptr<Building> building;
    std::shared_ptr<Upgrade> upgrade;
    std::shared_ptr<Science> science;
    std::shared_ptr<Ship> ship;
    std::shared_ptr<Defence> defence;
    int amt1 = 1, amt2 = 5, amt3 = 10;
    // How many build buttons the row uses: the template's value, then 1 for buildings, sciences
    // and upgrades. The template gives 1, so every row has the one build button.
    int numBuyOptions = 1;
    // Handed to the boost question; its one listener is RequestSpeedUp.
    std::function<void()> speedUpEvent;
    bool waitForResponse = false;
    double speedUpDelay = 0;
    bool dontShowButton = false;

    // "Buildings_5": the row's list and its item's id.
    static std::string rowName(const std::string& kind, int id);
    // Names the row after its item; the view calls it when it sets `id`.
    void setItem(const std::string& kind, int itemId);
    // The list the row belongs to, handed over by the view that makes it.
    void setList(std::weak_ptr<ActionRowList> list) { m_list = std::move(list); }

    virtual void SetElement();
    void SetParent();
    virtual void SetBuildingImage();
    void SetImage(const std::string& picture);
    virtual void SetButtonsFunction();
    virtual void OnUpgClick(int num);
    virtual void OnSpeedUpClick();

    void confirmCancel();
    virtual void OnCancelClick();
    void OnDemolishClick();
    void RequestSpeedUp();
    std::function<void()> boostOfThisItem() const;
    // The live row named `name` among the rows `list` shows now; null once the list is left.
    static CreateActionElement* shownRow(const std::weak_ptr<ActionRowList>& list, const std::string& name);
    const std::weak_ptr<ActionRowList>& list() const { return m_list; }
    // The reply to an order, cancel or boost: handled by this row while it lives; once the list has
    // made its rows anew meanwhile, the shown list is fetched again instead, as the server changed
    // what the rows of the list fetched before it show.
    CallbackEventHandler changeReply(void (CreateActionElement::*handler)(const kv::JsonValue&));
    void callGetBuildingTime();
    void getElementHelp();
    void SetInProgressInfo();
    void endWaitForResponse();
    bool isThereAnyWork() const;

    // The quantity chooser closed without sending: the row stops waiting.
    void orderAbandoned();

    void OnUpgCallback(const kv::JsonValue& response);
    void OnScienceUpgradeResponse(const kv::JsonValue& response);
    void OnShipUpgradeResponse(const kv::JsonValue& response);
    void OnShipTrainResponse(const kv::JsonValue& response);
    void OnDefenceTrainResponse(const kv::JsonValue& response);
    void OnCancelResponse(const kv::JsonValue& response);
    void OnDemolishResponse(const kv::JsonValue& response);
    void onGetQueCallback(const kv::JsonValue& response);
    void SpeedUpConfirmResponse(const kv::JsonValue& response);
    void SpeedUpResponse(const kv::JsonValue& response);
    void GetTimeResponse(const kv::JsonValue& response);

    void showHelp(const std::string& text);

    // The row's nodes.
    kv::Text* nameText = nullptr;
    kv::Text* levelText = nullptr;
    kv::Image* image = nullptr;
    kv::Node* upg = nullptr;
    kv::Node* upg2 = nullptr;
    kv::Node* upg3 = nullptr;
    kv::Node* speedUp = nullptr;
    kv::Node* cancel = nullptr;
    kv::Node* demolish = nullptr;

protected:
    // Binds the nodes this kind of row has; called from onCreate.
    virtual void bindNodes();
    // The record of `id` in the player's list of the row's kind (the last match); null when none.
    void lookUpRecord();
    // The order counter, which never goes below 0.
    static void countOrder(int delta);
    std::string currentPlanetId() const;
    std::string firstPlanetId() const;
    std::string processType() const;
    std::string queueId() const;
    // Shows or hides a node; colours the build button.
    static void show(kv::Node* node, bool on);
    void setBuildColour(bool canOrder);
    void setPressable(kv::Node* node, bool on);
    // What every order reply does first: the row stops waiting. Returns whether the reply says
    // "success": true; without "success" it shows the server's message.
    bool orderReplied(const kv::JsonValue& response, bool showBuild);
    ActionRowButtons::Row rowState() const;
    void apply(const ActionRowButtons& buttons);
    // The per-kind refresh of the buttons.
    void refreshBuilding();
    void refreshUpgrade();
    void refreshScience();
    void refreshShip();
    void refreshDefence();
    void setLevels(const std::string& first, const std::string& second);
    void openChooser(int buildType);
    void levelOrdered(const kv::JsonValue& response, bool showBuild);
    // Reply handlers of this row that do nothing once it is gone.
    CallbackEventHandler reply(void (CreateActionElement::*handler)(const kv::JsonValue&));

    // The list's entry of the row's kind; null for commander ships.
    const EconomyListKind* listKind() const;
    // The list's planet refresh after an order changed stocks and queues.
    void refreshList();

    std::weak_ptr<ActionRowList> m_list;
    LocalizedText* m_levelLabel = nullptr;
    kv::Scheduler::Id m_refresh = 0;
    kv::Scheduler::Id m_endWait = 0;
};
