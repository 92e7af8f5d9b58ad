#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace kvtest {

// A session bus of the test's own: Debian's dbus-daemon with the session configuration, listening
// in a temporary folder, ended with the object.
class PrivateSessionBus {
public:
    // Null (with the reason in `error`) when dbus-daemon does not start.
    static std::unique_ptr<PrivateSessionBus> start(std::string* error);

    // What DBUS_SESSION_BUS_ADDRESS would hold.
    const std::string& address() const { return m_address; }

private:
    PrivateSessionBus() = default;
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
};

}  // namespace kvtest
