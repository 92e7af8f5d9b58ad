#pragma once

#include "api/GameLink.h"

// The game as the request layer sees it: the shell's dialog, indicator, sound, stores and views,
// reached through their instances. It holds no state of its own, so one object serves every
// screen built in the process.
class ShellGameLink : public GameLink {
public:
    void showMessage(const std::string& text, const std::string& type) override;
    void hideLoadingIndicator() override;
    void playErrorSound() override;
    bool actionViewIsCurrent() const override;
    bool inUpgradeScreen() const override;
    void leaveUpgradeScreen() override;
    void shipyardRequired() override;
    void closeMissionOptions() override;
    FleetSendValues fleetSendValues() const override;
    std::string raceId() const override;
    void storeUniverse(const std::string& key, std::vector<std::string> worlds) override;
    bool needsLanguage() const override;
    void loadLanguage(const std::string& language) override;
    StoredLogin storedLogin() const override;
    Registration registration() const override;
    void loggedInAgain(const LoginReply& reply, const kv::Clock& clock) override;
    void applicationQuit() override;
};
