#pragma once

#include <memory>
#include <string>

#include "platform/CredentialStore.h"

struct _SecretService;

namespace kv {

// Passwords in the desktop's Secret Service, one item per key (schema "org.karvost.Credentials",
// attribute "key"). Whenever there is a session bus it is used: a Secret Service already running
// on it, or one the bus can start on demand. It never starts a bus.
class SecretServiceCredentialStore : public CredentialStore {
public:
    // Null when there is no session bus (none given by DBUS_SESSION_BUS_ADDRESS, no
    // $XDG_RUNTIME_DIR/bus socket) or the bus has no Secret Service to run or start; the check gives
    // up after a few seconds instead of hanging on a bus that does not answer.
    static std::unique_ptr<SecretServiceCredentialStore> tryOpen();
    ~SecretServiceCredentialStore() override;

    std::string get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    std::string kind() const override { return "secret-service"; }

private:
    explicit SecretServiceCredentialStore(_SecretService* service);
    _SecretService* m_service;
};

}  // namespace kv
