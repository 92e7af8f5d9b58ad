/*
 * Carries the request layer's calls to the shell, the player store, the sounds, the language and
 * the stored login. Each call looks its target up afresh through the instance pointers, so it
 * follows whichever instance exists at that moment. When a target is absent, queries fall back to
 * false or empty values and commands do nothing or log a warning.
 */
#include "shell/ShellGameLink.h"

#include <spdlog/spdlog.h>

#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void ShellGameLink::showMessage(const std::string& text, const std::string& type)
{
    if (GameManager::instance)
        GameManager::instance->EnableDynamicView(text, type);
    else
        spdlog::warn("No shell to show the message \"{}\" ({})", text, type);
}

void ShellGameLink::hideLoadingIndicator()
{
    if (GameManager::instance) GameManager::instance->loadingSpinnyThing->setActive(false);
}

void ShellGameLink::playErrorSound()
{
    if (SoundManager::instance) SoundManager::instance->error();
}

bool ShellGameLink::actionViewIsCurrent() const
{
    auto* shell = GameManager::instance;
    return shell && shell->CurrentView == shell->actionView;
}

bool ShellGameLink::inUpgradeScreen() const
{
    return GameManager::instance && GameManager::instance->isInUpgradeScreen;
}

void ShellGameLink::leaveUpgradeScreen()
{
    if (GameManager::instance) GameManager::instance->onLeaveUpgradeScreen.fire();
}

void ShellGameLink::shipyardRequired()
{
    if (GameManager::instance) GameManager::instance->onShipyardRequired.fire();
}

void ShellGameLink::closeMissionOptions()
{
    if (GameManager::instance) GameManager::instance->onCloseMissionOptions.fire();
}

FleetSendValues ShellGameLink::fleetSendValues() const
{
    // The two halves are filled independently: with no shell or no player store, the matching
    // fields keep the defaults of FleetSendValues.
    FleetSendValues values;
    if (const GameManager* shell = GameManager::instance) {
        values.cargoSpace = shell->cargoSpace;
        values.speed = shell->speed;
        values.chosenSpeedMot = shell->chosenSpeedMot;
    }
    if (const PlayerManager* player = PlayerManager::instance) {
        values.missionHr = player->missionHr;
        values.missionMin = player->missionMin;
    }
    return values;
}
std::string ShellGameLink::raceId() const { return PlayerManager::race(); }

void ShellGameLink::storeUniverse(const std::string& key, std::vector<std::string> worlds)
{
    if (!GameManager::instance) {
        spdlog::warn("Server list: no shell to keep the universe '{}'", key);
        return;
    }
    // Assigning through the key replaces the worlds kept earlier for the same universe, so a
    // repeated server list does not pile up duplicates.
    GameManager::instance->universes[key] = std::move(worlds);
}

// An empty locale is taken to mean that no language has been loaded yet.
bool ShellGameLink::needsLanguage() const { return LanguageManager::Instance().currentLocale.empty(); }

void ShellGameLink::loadLanguage(const std::string& language) { LanguageManager::Instance().LoadLanguage(language); }

GameLink::StoredLogin ShellGameLink::storedLogin() const
{
    if (!LocalDataManager::instance) {
        spdlog::warn("Re-login: no stored login to use");
        return {};
    }
    return {LocalDataManager::instance->LoadData("userName"), LocalDataManager::instance->LoadData("userPass")};
}

GameLink::Registration ShellGameLink::registration() const
{
    auto* shell = GameManager::instance;
    return shell ? Registration{shell->regUser, shell->regPass, shell->regEmail} : Registration{};
}

void ShellGameLink::loggedInAgain(const LoginReply& reply, const kv::Clock& clock)
{
    // The session starts before the shell is looked at, so it is renewed even when there are no
    // views to switch. The event fires last, after the change to the game view.
    GameManager::startSession(reply, clock);
    auto* shell = GameManager::instance;
    if (!shell) return;
    shell->ChangeView(shell->loginView, shell->gameView);
    shell->onLoggedInAgain.fire();
}

void ShellGameLink::applicationQuit()
{
    // Clearing the token comes first and does not depend on the shell: from here on
    // Session::current() gives nothing, so code that asks it for a session sends no more requests.
    if (PlayerManager::instance) PlayerManager::instance->SessionToken.clear();
    auto* shell = GameManager::instance;
    if (!shell) return;
    shell->dontClearPlanets = false;
    shell->ChangeView(shell->CurrentView, shell->loginView);
}
