#pragma once

#include <string>
#include <vector>

#include "api/FleetForm.h"

namespace kv {
class Clock;
}

struct LoginReply;

// What the request layer asks of the game: it knows no view, no sound and no store of its own.
// The shell implements this (ShellGameLink) and the app hands it to NetworkManager. Every call
// does nothing where the game has nothing to act on (no shell yet, no such view).
class GameLink {
public:
    struct Registration {
        std::string user, pass, email;
    };
    struct StoredLogin {
        std::string user, pass;
    };

    virtual ~GameLink() = default;

    // The modal message dialog.
    virtual void showMessage(const std::string& text, const std::string& type) = 0;
    virtual void hideLoadingIndicator() = 0;
    virtual void playErrorSound() = 0;
    // Whether the action view is the current view; whether it shows the ship upgrades list.
    virtual bool actionViewIsCurrent() const = 0;
    virtual bool inUpgradeScreen() const = 0;
    // "An error occured" in the upgrade screen: the action view goes back.
    virtual void leaveUpgradeScreen() = 0;
    // "SHIPYARD_IS_REQUIRED": the ship mission chooser, if it exists and shows its error, goes
    // back; "An error occured": it closes its options.
    virtual void shipyardRequired() = 0;
    virtual void closeMissionOptions() = 0;
    // What a fleet send takes from the game when it is made: the cargo capacity, the speed and
    // speed motivation of the wizard, the space trip time.
    virtual FleetSendValues fleetSendValues() const = 0;
    // The player's race id ("race_id" of the defence queue call); empty with no player.
    virtual std::string raceId() const = 0;

    // One universe of the server list: its key (lower case) and world numbers.
    virtual void storeUniverse(const std::string& key, std::vector<std::string> worlds) = 0;
    // Whether the client still has no current language; loading one.
    virtual bool needsLanguage() const = 0;
    virtual void loadLanguage(const std::string& language) = 0;

    // The name and password of the last login attempt, for the re-login after an HTTP 500.
    virtual StoredLogin storedLogin() const = 0;
    // What the registration view handed over for "Auth_Register".
    virtual Registration registration() const = 0;
    // The re-login succeeded: start the session (times from `clock`) and show the game view.
    virtual void loggedInAgain(const LoginReply& reply, const kv::Clock& clock) = 0;
    // The application quits: the session ends and the login view is shown.
    virtual void applicationQuit() = 0;
};
