#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/CredentialStore.h"

namespace kv {

// Passwords sealed in "<dataDir>/credentials.bin" with a random key kept in
// "<dataDir>/credentials.key"; both files are readable by the user only. The entries are read once
// at open and the whole file is rewritten (atomically) on each change. A file that cannot be
// decrypted reads as empty, with a warning; the next write replaces it.
class EncryptedFileCredentialStore : public CredentialStore {
public:
    static constexpr std::size_t kKeySize = 32;
    using Key = std::array<unsigned char, kKeySize>;

    // Null (with a logged error) when the key can neither be read nor created.
    static std::unique_ptr<EncryptedFileCredentialStore> open(const std::string& dataDir);
    ~EncryptedFileCredentialStore() override;

    std::string get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    std::string kind() const override { return "encrypted-file"; }

private:
    EncryptedFileCredentialStore(std::string dataPath, const Key& key);
    void load();
    void save() const;

    std::string m_dataPath;
    Key m_key;
    std::map<std::string, std::string> m_entries;
};

}  // namespace kv
