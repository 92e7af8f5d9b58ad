/*
 * Draws random bytes into a buffer and converts them to hex text.
 */
#include "server/core/RandomHex.h"

#include <vector>

#include <sodium.h>
#include <spdlog/spdlog.h>

namespace kvs {

std::optional<std::string> randomHex(std::size_t bytes) {
    if (sodium_init() < 0) {
        spdlog::error("random ids: libsodium cannot start");
        return std::nullopt;
    }
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex() also writes a terminating zero, which pop_back() removes: 16 bytes need 33
    // characters and leave 32.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

}  // namespace kvs
