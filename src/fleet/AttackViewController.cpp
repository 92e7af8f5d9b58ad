/*
 * Connects the mission view to the rest of the shell. Creation claims the single instance, finds
 * the selector node and wires the back button, whose handler locks the mission buttons before the
 * view changes. Opponent replies are kept here as a list.
 */
#include "fleet/AttackViewController.h"

#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"

void AttackViewController::onCreate()
{
    claimInstance(this);
    shipSelector = require("AttackViewNew");
    wire("attackBack", [this] { backToPlanetView(); });
}

void AttackViewController::onDestroy() { releaseInstance(); }

void AttackViewController::backToPlanetView()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (auto* chooser = shipSelector->behaviour<ShipMissionChooserPanel>()) chooser->setMissionButtons(false);
    attackScreenToPlanetView();
}

void AttackViewController::attackScreenToPlanetView()
{
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->attackView, shell->planetView);
}

void AttackViewController::setMissionSpaceTrip()
{
    shipSelector->setActive(true);
    node().setActive(false);
}

void AttackViewController::OnOpponentsInfo(const kv::JsonValue& response)
{
    // An error reply keeps the previous opponents, while any other reply replaces them.
    if (response.has("error")) return;
    opponents.clear();
    for (const kv::JsonValue& result : response["results"].elements()) opponents.emplace_back(result);
}
