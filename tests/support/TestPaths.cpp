/*
 * Supplies tests with the folders fixed at build time and with temporary folders, which are
 * remembered in one list that an exit handler empties from disk.
 */
#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace kvtest {

namespace {

std::vector<std::string>& tempDirs()
{
    static std::vector<std::string> dirs;
    static bool registered = false;
    // Registered once, after dirs is constructed, so at exit the handler runs before the list is
    // destroyed.
    if (!registered) {
        registered = true;
        std::atexit([] {
            std::error_code ec;
            for (const auto& dir : tempDirs()) std::filesystem::remove_all(dir, ec);
        });
    }
    return dirs;
}

}  // namespace

std::string assetDir() { return KARVOST_ASSET_DIR; }

std::string binaryDir() { return KARVOST_BINARY_DIR; }

std::string makeTempDir(const std::string& prefix)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    tempDirs().emplace_back(buffer.data());
    return tempDirs().back();
}

}  // namespace kvtest
