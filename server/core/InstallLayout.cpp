/*
 * Finds the data folder by testing candidate paths on disk at each call, and joins the subfolder
 * names on without checking that they exist.
 */
#include "server/core/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace kvs {

namespace fs = std::filesystem;

namespace {

std::string below(const std::string& dir, const char* folder) {
    // Joining onto an empty folder would give a relative path, looked up in the working directory.
    return dir.empty() ? "" : (fs::path(dir) / folder).string();
}

}  // namespace

std::string InstallLayout::version() { return KARVOST_VERSION; }

std::string InstallLayout::dataDirFor(const std::string& program) {
    std::error_code ec;
    if (!program.empty()) {
        fs::path here = fs::weakly_canonical(fs::path(program), ec).parent_path() / KARVOST_DATA_FROM_BIN;
        if (!ec && fs::is_directory(here, ec)) return here.lexically_normal().string();
    }
    if (fs::is_directory(KARVOST_DATA_INSTALLED, ec)) return KARVOST_DATA_INSTALLED;
    return "";
}

std::string InstallLayout::dataDir() {
    std::error_code ec;
    // If the link cannot be read the path is empty, and dataDirFor() goes straight to the install
    // prefix.
    return dataDirFor(fs::read_symlink("/proc/self/exe", ec).string());
}

std::string InstallLayout::assetDir() { return below(dataDir(), "assets"); }

std::string InstallLayout::chatFilesDir() { return below(dataDir(), "prosody"); }

}  // namespace kvs
