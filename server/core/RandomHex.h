#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kvs {

// Ids that cannot be guessed: `bytes` random bytes from the operating system (libsodium), written
// as 2 × `bytes` lower-case hex digits. Nullopt (logged) when no randomness can be had.
std::optional<std::string> randomHex(std::size_t bytes);

}  // namespace kvs
