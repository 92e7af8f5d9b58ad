#pragma once

#include <memory>
#include <string>

namespace kv {

// Where passwords are kept: never in the clear on disk. An absent key reads as "".
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::string get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // A short name for the log: "secret-service" or "encrypted-file".
    virtual std::string kind() const = 0;

    // The desktop's Secret Service when the session bus has one, else an encrypted file in
    // `dataDir` ("credentials.bin" sealed with a key in "credentials.key", mode 0600), which the
    // log then says once: the key beside the ciphertext guards no more than the file modes.
    static std::unique_ptr<CredentialStore> openDefault(const std::string& dataDir);
    static std::unique_ptr<CredentialStore> openEncryptedFile(const std::string& dataDir);
};

}  // namespace kv
