/*
 * Keeps the flight speed and the paid speed motivation as texts in GameManager. Each show refills
 * the motivation list and writes the defaults straight into GameManager; after that, the change
 * callbacks of the two dropdowns replace them. The close and send buttons hand over to the chooser
 * and do nothing when there is none.
 */
#include "fleet/MissionOptions_ExtraOptions.h"

#include <string>
#include <vector>

#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Dropdown.h"
#include "platform/Node.h"
#include "shell/GameManager.h"

void MissionOptions_ExtraOptions::onCreate()
{
    setSpeedDrop = require<kv::Dropdown>("speedDrop");
    setSpeedMotivationDrop = require<kv::Dropdown>("speedMotivationDrop");
    keep(setSpeedDrop->onValueChanged.add(whileAlive([this](int) { setSpeed(); })));
    keep(setSpeedMotivationDrop->onValueChanged.add(whileAlive([this](int) { setSpeedMotivation(); })));
    wire("extraClose", [] {
        if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->closeOptions();
    });
    wire("sendMission", [] {
        if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->startMission();
    });
}

void MissionOptions_ExtraOptions::onShow()
{
    GameManager* shell = GameManager::instance;
    if (!shell) return;
    std::vector<std::string> options;
    // The two lists are read in pairs and the shorter one ends the loop: percentage 10 with cost 5
    // becomes the option "10% 5 credits".
    for (std::size_t i = 0; i < shell->speedMotPerc.size() && i < shell->speedMotCost.size(); ++i)
        options.push_back(std::to_string(shell->speedMotPerc[i]) + "% " + std::to_string(shell->speedMotCost[i]) +
                          " credits");
    setSpeedMotivationDrop->setOptions(std::move(options));
    // Set without a notification, so setSpeedMotivation does not run and the stored choice is what
    // the next two lines write.
    setSpeedMotivationDrop->setValueWithoutNotify(0);
    shell->chosenSpeedMot = "0";
    shell->chosenSpeedMotPrice = "0";
    // The speed sent and the speed shown are set together: full speed until the player picks
    // another.
    setSpeedDrop->setValueWithoutNotify(0);
    shell->speed = "100";
}

void MissionOptions_ExtraOptions::setSpeed()
{
    // The index counts tens below full speed: option 0 gives "100", option 3 gives "70".
    if (GameManager::instance) GameManager::instance->speed = std::to_string(100 - 10 * setSpeedDrop->value());
}

void MissionOptions_ExtraOptions::setSpeedMotivation()
{
    GameManager* shell = GameManager::instance;
    if (!shell) return;
    int i = setSpeedMotivationDrop->value();
    // The index must lie in both lists; otherwise the earlier choice stays.
    if (i < 0 || static_cast<std::size_t>(i) >= shell->speedMotPerc.size() ||
        static_cast<std::size_t>(i) >= shell->speedMotCost.size())
        return;
    shell->chosenSpeedMot = std::to_string(shell->speedMotPerc[i]);
    shell->chosenSpeedMotPrice = std::to_string(shell->speedMotCost[i]);
}
