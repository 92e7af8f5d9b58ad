/*
 * Lets the player choose how much metal, gas and crystal a fleet takes along, and writes the
 * choice to PlayerManager as text. On each show the capacity is summed from the chosen ships and
 * the stocks are read from the chosen planet; then every amount goes back to zero. Slider moves
 * and typed values take separate paths, and both end in setSent. The slider path lets the total
 * pass the capacity and is stopped only at the next button, while the typed path refuses a value
 * on entry. Scrap is shown but never sent.
 */
#include "fleet/MissionOptions_Cargo.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "fleet/MissionModel.h"
#include "fleet/MissionSenders.h"
#include "fleet/ShipList.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/Ship.h"

namespace {

// Cuts the fraction off, so a slider at 99.9 counts as 99.
long long whole(float value) { return static_cast<long long>(value); }

// Text that wholeNumber cannot read counts as 0, so one bad count or amount adds nothing and does
// not stop the sum.
long long amountOf(const std::string& text) { return FleetForm::wholeNumber(text).value_or(0); }

}  // namespace

void MissionOptions_Cargo::onCreate()
{
    sliderMetal = require<kv::Slider>("sliderMetal");
    sliderGas = require<kv::Slider>("sliderGas");
    sliderCrystal = require<kv::Slider>("sliderCrystal");
    sliderScrap = require<kv::Slider>("sliderScrap");
    inputMetal = require<kv::InputField>("inputMetal");
    inputGas = require<kv::InputField>("inputGas");
    inputCrystal = require<kv::InputField>("inputCrystal");
    inputScrap = require<kv::InputField>("inputScrap");
    cargoSpaceText = require<kv::Text>("cargoSpaceText");
    metalLabel = require<kv::Text>("metalLabel");
    gasLabel = require<kv::Text>("gasLabel");
    crystaLabel = require<kv::Text>("crystaLabel");
    scrapeLabel = require<kv::Text>("scrapeLabel");
    exactMetalText = require<kv::Text>("exactMetalText");
    exactGasText = require<kv::Text>("exactGasText");
    exactCrystalText = require<kv::Text>("exactCrystalText");
    exactScrapText = require<kv::Text>("exactScrapText");
    amtMetal = require<kv::Text>("amtMetal");
    amtGas = require<kv::Text>("amtGas");
    amtCrystal = require<kv::Text>("amtCrystal");
    sliderPanel = require("sliderPanel");
    exactPanel = require("exactPanel");
    switchButtonText = require<kv::Text>("switchCargoModeCaption");
    for (kv::Slider* slider : {sliderMetal, sliderGas, sliderCrystal})
        keep(slider->onValueChanged.add(whileAlive([this](float) { updateSpace(); })));
    // Typed amounts are judged when editing ends, not at each key, so a half-typed number is not
    // refused. The scrap field has no handler, since setSent takes no scrap.
    for (kv::InputField* field : {inputMetal, inputGas, inputCrystal})
        keep(field->onEndEdit.add(whileAlive([this](const std::string&) { updateTypedCargo(); })));
    wire("switchCargoMode", [this] { switchCargoMode(); });
    wire("loadMaxCargo", [this] { loadMaxCargo(); });
    wire("cargoNext", [this] { goToNext(); });
    wire("cargoClose", [] {
        if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->closeOptions();
    });
}

void MissionOptions_Cargo::onShow()
{
    maxCargo = 0;
    sendMetal = sendGas = sendCrystal = 0;
    // The caption names the other mode, in the language of the moment.
    switchButtonText->setText(tr(isExact ? "SLIDER" : "EXACT"));
    PlayerManager* player = PlayerManager::instance;
    const GameManager* shell = GameManager::instance;
    if (!player || !shell) return;
    shipsToSend = player->shipsToSend;
    // The map holds ship ids as text, hence the comparison with to_string. Ships with a count of
    // zero or below add no capacity.
    for (const auto& [id, count] : shipsToSend) {
        long long n = amountOf(count);
        for (const auto& ship : player->ships)
            if (ship && std::to_string(ship->Id) == id && n > 0)
                maxCargo = ShipList::addCargo(maxCargo, amountOf(ship->cargo), n);
        spdlog::info("{} {}", id, count);
    }
    spdlog::info("Cargo capacity {}", maxCargo);
    // The negative test must come first: the cast to an unsigned type is meaningful only from 0
    // up.
    if (shell->chosenPlanetID >= 0 && static_cast<std::size_t>(shell->chosenPlanetID) < player->planets.size()) {
        const Planet& planet = player->planets[shell->chosenPlanetID];
        maxMetal = planet.metal;
        maxGas = planet.gas;
        maxCrystal = planet.crystal;
        maxScrap = planet.recycle;
    }
    sliderMetal->setRange(0, static_cast<float>(maxMetal));
    sliderGas->setRange(0, static_cast<float>(maxGas));
    sliderCrystal->setRange(0, static_cast<float>(maxCrystal));
    sliderScrap->setRange(0, static_cast<float>(maxScrap));
    showStocks();
    // Each mission starts with an empty hold: amounts chosen for an earlier one are not carried on.
    for (kv::Slider* slider : {sliderMetal, sliderGas, sliderCrystal, sliderScrap}) slider->setValueWithoutNotify(0);
    for (kv::InputField* field : {inputMetal, inputGas, inputCrystal}) field->setTextWithoutNotify("0");
    setSent(0, 0, 0);
    // The resets above do not notify, so the space text is brought up to date once here, with
    // every slider at 0.
    updateSpace();
}

// Every time the screen shows, in whichever mode: the exact mode's labels too, which otherwise kept
// the stocks of the time the mode was switched.
void MissionOptions_Cargo::showStocks()
{
    metalLabel->setText(tr("Metal: ") + std::to_string(maxMetal));
    gasLabel->setText(tr("Gas: ") + std::to_string(maxGas));
    crystaLabel->setText(tr("Crystal: ") + std::to_string(maxCrystal));
    scrapeLabel->setText(tr("Scrap: ") + std::to_string(maxScrap));
    exactMetalText->setText(tr("Metal: ") + std::to_string(maxMetal));
    exactGasText->setText(tr("Gas: ") + std::to_string(maxGas));
    exactCrystalText->setText(tr("Crystal: ") + std::to_string(maxCrystal));
    exactScrapText->setText(tr("Scrap: ") + std::to_string(maxScrap));
}

// Polls the sliders on each update, because a value set without notification reaches no handler
// and its label would go stale.
void MissionOptions_Cargo::update(double) { showAmounts(); }

void MissionOptions_Cargo::showAmounts()
{
    kv::Text* labels[3] = {amtMetal, amtGas, amtCrystal};
    kv::Slider* sliders[3] = {sliderMetal, sliderGas, sliderCrystal};
    for (int k = 0; k < 3; ++k) {
        long long now = whole(sliders[k]->value());
        // Text is set only when the whole number changes. m_shown starts at -1, a value no slider
        // takes with a range from 0, so the first pass fills all three labels.
        if (now == m_shown[k]) continue;
        m_shown[k] = now;
        labels[k]->setText(std::to_string(now));
    }
}

void MissionOptions_Cargo::setSent(long long metal, long long gas, long long crystal)
{
    if (PlayerManager* player = PlayerManager::instance) {
        player->sendMetal = std::to_string(metal);
        player->sendGas = std::to_string(gas);
        player->sendCrystal = std::to_string(crystal);
    }
}

// A total equal to the capacity still fits. "Available" shows the capacity itself, not the rest:
// 300 of 500 gives "Used Space: 300" and "Available: 500".
std::string MissionOptions_Cargo::spaceText(long long total, long long capacity)
{
    if (capacity < total) return tr("NO SPACE!") + "\n" + tr("Available: ") + std::to_string(capacity);
    return tr("Used Space: ") + std::to_string(total) + "\n" + tr("Available: ") + std::to_string(capacity);
}

long long MissionOptions_Cargo::sliderTotal() const
{
    // Each amount is cut to a whole number before adding: 10.9 and 5.9 make 15, not 16. This
    // matches what updateSpace sends, so the check in goToNext judges the real load.
    return whole(sliderMetal->value()) + whole(sliderGas->value()) + whole(sliderCrystal->value());
}

// Stores the amounts even when they exceed the capacity; goToNext is what holds such a load back.
void MissionOptions_Cargo::updateSpace()
{
    cargoSpaceText->setText(spaceText(sliderTotal(), maxCargo));
    setSent(whole(sliderMetal->value()), whole(sliderGas->value()), whole(sliderCrystal->value()));
}

bool MissionOptions_Cargo::fits(long long v, long long others, long long capacity)
{
    // With a capacity of 100 and 70 taken by the others, 30 fits and 31 does not. Subtracting on
    // the right keeps a huge typed v from overflowing a sum. If the others alone exceed the
    // capacity, not even 0 fits.
    return v >= 0 && v <= capacity - others;
}

// Each field is measured against the two other accepted amounts, not against its own earlier
// value; a value that does not fit (or is negative) is not taken and the field shows again what
// is sent.
void MissionOptions_Cargo::updateTypedCargo()
{
    const PlayerManager* player = PlayerManager::instance;
    if (!player) return;
    // The starting point is what was last accepted. An amount taken in the loop counts at once for
    // the fields after it, in the order metal, gas, crystal.
    long long amounts[3] = {amountOf(player->sendMetal), amountOf(player->sendGas), amountOf(player->sendCrystal)};
    kv::InputField* fields[3] = {inputMetal, inputGas, inputCrystal};
    for (int k = 0; k < 3; ++k) {
        auto v = FleetForm::wholeNumber(fields[k]->text());
        if (!v) continue;
        // Capacity 100 with 40 metal and 30 gas accepted: typing 70 gas leaves others at 40, and
        // 70 > 60, so the field returns to 30.
        long long others = amounts[0] + amounts[1] + amounts[2] - amounts[k];
        if (fits(*v, others, maxCargo))
            amounts[k] = *v;
        else
            fields[k]->setTextWithoutNotify(std::to_string(amounts[k]));
    }
    setSent(amounts[0], amounts[1], amounts[2]);
    long long total = amounts[0] + amounts[1] + amounts[2];
    if (maxCargo >= total) spdlog::info("{} CARGO", total);
    cargoSpaceText->setText(spaceText(total, maxCargo));
}

void MissionOptions_Cargo::switchCargoMode()
{
    if (isExact) {
        openSlider();
        switchButtonText->setText(tr("EXACT"));
        isExact = false;
    } else {
        openExact();
        switchButtonText->setText(tr("SLIDER"));
        isExact = true;
    }
}

void MissionOptions_Cargo::openExact()
{
    sliderPanel->setActive(false);
    exactPanel->setActive(true);
    showStocks();
    // Each mission starts with an empty hold: amounts chosen for an earlier one are not carried on.
    for (kv::Slider* slider : {sliderMetal, sliderGas, sliderCrystal, sliderScrap}) slider->setValueWithoutNotify(0);
    for (kv::InputField* field : {inputMetal, inputGas, inputCrystal}) field->setTextWithoutNotify("0");
    setSent(0, 0, 0);
}

void MissionOptions_Cargo::openSlider()
{
    sliderPanel->setActive(true);
    exactPanel->setActive(false);
    // The sliders have stood at 0 since the exact mode was entered or the screen last shown, so
    // sending zeros agrees with them.
    setSent(0, 0, 0);
}

void MissionOptions_Cargo::loadMaxCargo()
{
    // Fills in a fixed order, each step taking from what the one before left. With capacity 100
    // and stocks of 60 metal, 30 gas and 50 crystal it takes 60, 30 and 10. The inner max keeps
    // the upper bound from falling below 0, as std::clamp is undefined when its bounds cross.
    long long metal = std::clamp(maxMetal, 0LL, std::max(0LL, maxCargo));
    maxMetal -= metal;
    maxCargo -= metal;
    long long gas = std::clamp(maxGas, 0LL, std::max(0LL, maxCargo));
    maxGas -= gas;
    maxCargo -= gas;
    long long crystal = std::clamp(maxCrystal, 0LL, std::max(0LL, maxCargo));
    maxCrystal -= crystal;
    maxCargo -= crystal;
    // Added, not assigned: stocks and capacity were lowered above, so a second press finds no more
    // room or stock, adds 0 and sends the same sums.
    sendMetal += metal;
    sendGas += gas;
    sendCrystal += crystal;
    setSent(sendMetal, sendGas, sendCrystal);
}

void MissionOptions_Cargo::goToNext()
{
    // In exact mode the sliders stand at 0 and this check passes; typed amounts were already
    // measured in updateTypedCargo.
    if (maxCargo < sliderTotal()) {
        if (GameManager::instance) GameManager::instance->EnableDynamicView(kNoSpace, "oneButtonError");
        return;
    }
    ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (!chooser) return;
    if (chooser->ChosenMission != spaceTrip) {
        chooser->openExtraOptions();
        return;
    }
    // A space trip is sent from this screen, with the time kept in PlayerManager; every other
    // mission went on to the extra options above.
    if (PlayerManager* player = PlayerManager::instance; player && MissionSenders::instance)
        MissionSenders::instance->spaceTrip(player->shipsToSend, player->missionMin, player->missionHr);
    chooser->closeOptions();
}
