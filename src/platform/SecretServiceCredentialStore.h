#pragma once

#include <memory>
#include <string>

#include "platform/CredentialStore.h"

struct _SecretService;

namespace kv {

// Passwords in the desktop's Secret Service, one item per key (schema "org.karvost.Credentials",
// attribute "key"). It never starts a service or a bus: tryOpen only uses one that already runs.
class SecretServiceCredentialStore : public CredentialStore {
public:
    // Null when no session bus is configured or nothing owns the Secret Service name on it; the
    // check gives up after a short time instead of hanging on a bus that does not answer.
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
