/*
 * Settles which folder holds the client's data and creates it when missing, reporting a failure
 * through an empty result and an optional message.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace kvapp {

namespace fs = std::filesystem;

std::string DataDirectory::defaultPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable set to nothing counts as unset. With XDG_DATA_HOME=/srv/data the result is
    // /srv/data/karvost, and HOME is not looked at.
    if (xdg && *xdg) return (fs::path(xdg) / "karvost").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "karvost").string();
    return "";
}

std::optional<std::string> DataDirectory::prepare(const std::string& given, std::string* error)
{
    std::string path = given.empty() ? defaultPath() : given;
    if (path.empty()) {
        if (error) *error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
        return std::nullopt;
    }
    std::error_code ec;
    // A folder that already exists is taken as it stands: its permissions are not changed.
    if (fs::is_directory(path, ec)) return path;
    if (!fs::create_directories(path, ec) || ec) {
        if (error) *error = "cannot create the data folder " + path + ": " + ec.message();
        return std::nullopt;
    }
    // Preferences, credentials and the log are the user's business only.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    return path;
}

}  // namespace kvapp
