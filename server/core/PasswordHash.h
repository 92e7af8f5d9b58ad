#pragma once

#include <optional>
#include <string>

namespace kvs {

// Password storage through libsodium's crypto_pwhash_str (Argon2id with a random salt, interactive
// limits): the stored text carries its own salt and parameters.
class PasswordHash {
  public:
    // Nullopt, logged, when libsodium cannot start or runs out of memory.
    static std::optional<std::string> hash(const std::string& password);
    static bool verify(const std::string& storedHash, const std::string& password);
};

}  // namespace kvs
