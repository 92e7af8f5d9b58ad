/*
 * Turns the position of a slider into a whole number of ships and mirrors that number in the row's
 * label.
 */
#include "fleet/MissionOptions_ItemShip.h"

#include <string>

#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Slider.h"
#include "platform/Text.h"

void MissionOptions_ItemShip::onCreate()
{
    slider = require<kv::Slider>("slider");
    shipName = require<kv::Text>("shipName");
    shipAmount = require<kv::Text>("shipAmount");
}

void MissionOptions_ItemShip::setShipAmount(int x)
{
    // The leading :: is needed: the local bool already hides the mission value of the same name in
    // its own initializer.
    bool colonize = ShipMissionChooserPanel::instance && ShipMissionChooserPanel::instance->ChosenMission == ::colonize;
    // With 5 ships the slider ends at 5, or at 1 when colonizing; with 0 it ends at 0 either way.
    maxSlider = colonize ? std::min(x, 1) : x;
    slider->setRange(0, static_cast<float>(maxSlider));
}

int MissionOptions_ItemShip::howManyShips() const { return static_cast<int>(slider->value()); }

void MissionOptions_ItemShip::update(double)
{
    // Written only when it changes: a screen of rows makes no texts every frame.
    int now = howManyShips();
    if (now == m_shown) return;
    m_shown = now;
    shipAmount->setText(std::to_string(now));
}
