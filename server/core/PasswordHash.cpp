/*
 * Wraps libsodium's password hashing, with both methods making sure the library is initialised
 * before they use it.
 */
#include "server/core/PasswordHash.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

namespace kvs {

std::optional<std::string> PasswordHash::hash(const std::string& password) {
    // sodium_init() returns 1 when it has already run, so repeated calls are fine and just a
    // negative result is a failure.
    if (sodium_init() < 0) {
        spdlog::error("password hash: libsodium cannot start");
        return std::nullopt;
    }
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        spdlog::error("password hash: out of memory");
        return std::nullopt;
    }
    return std::string(stored);
}

// False covers more than a wrong password: a library that cannot start or a stored text it cannot
// parse gives it too.
bool PasswordHash::verify(const std::string& storedHash, const std::string& password) {
    if (sodium_init() < 0) return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace kvs
