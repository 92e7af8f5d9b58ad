#pragma once

#include <memory>
#include <string>

#include "economy/CreateActionElement.h"
#include "shell/CommanderShip.h"

// One commander ship in the ships list, after the ship rows: its name and picture, and three
// buttons enabled by its state: train (or repair a dead one), upgrade, and cancel what is running
// (its training or repair, or its upgrade). Each order is offered in the action popup as a normal
// and an instant (credits) variant; the replies go to the action view, which fetches the
// commander ships again. The row is named after its ship ("CommanderShips_2").
class CreateComShipElement : public CreateActionElement {
public:
    void onShow() override;
    void onStart() override {}

    std::shared_ptr<CommanderShip> comShip;
    std::string planetId;

    void SetButtonsFunction() override;
    void SetElement() override;
    void SetComShipInfo();
    void SetBuildingImage() override;
    void OnUpgClick(int num) override;
    // Sends the cancel of what runs: the training or repair, else the upgrade.
    void OnCancelClick() override;
    void OnTrainClick();
    void OnTrain();
    void OnBuyTrain();
    void OnUp();
    void OnUpBuy();
    void getHelp();

    // The popup descriptions.
    static std::string trainText(const CommanderShip& ship);
    static std::string repairText(const CommanderShip& ship);
    static std::string upgradeText(const CommanderShip& ship);

    kv::Node* train = nullptr;

protected:
    void bindNodes() override;

private:
    // The process of this ship in a commander ship queue reply; empty when there is none.
    std::string processIn(const kv::JsonValue& queue) const;
    void cancelFrom(const kv::JsonValue& queue, bool upgradeQueue);
    CallbackEventHandler toList() const;
    std::string m_picture;
};
