#include "platform/Log.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace kv {

namespace {

constexpr std::size_t maxLogFileSize = 4 * 1024 * 1024;
constexpr std::size_t keptLogFiles = 2;

// The file sink, or null (with the reason on standard error) when the file cannot be opened.
spdlog::sink_ptr fileSink(const std::string& dataDir, std::string& failure)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string path = (std::filesystem::path(dataDir) / "karvost.log").string();
    try {
        return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxLogFileSize, keptLogFiles);
    } catch (const spdlog::spdlog_ex& error) {
        failure = error.what();
        return nullptr;
    }
}

}  // namespace

void initLog(const std::string& dataDir, bool verbose)
{
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    std::string failure;
    if (!dataDir.empty()) {
        if (auto sink = fileSink(dataDir, failure)) sinks.push_back(std::move(sink));
    }
    // Not registered by name, so a second call simply replaces the first logger.
    auto logger = std::make_shared<spdlog::logger>("karvost", sinks.begin(), sinks.end());
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
    if (!failure.empty()) spdlog::warn("no log file in {}: {}", dataDir, failure);
}

}  // namespace kv
