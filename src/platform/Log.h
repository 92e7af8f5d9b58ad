#pragma once

#include <string>

#include <spdlog/spdlog.h>

namespace kv {

// Sets up the program's log: standard error plus "<dataDir>/karvost.log" when dataDir is given.
// Code logs with spdlog::info/warn/error. Never log a password, a session token or a login reply.
void initLog(const std::string& dataDir, bool verbose);

}  // namespace kv
