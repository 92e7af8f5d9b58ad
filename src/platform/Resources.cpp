/*
 * Maps resource paths to files that exist below the asset folder. Each public lookup hands find()
 * its own table of extensions; find() refuses an unsafe path, then probes the disk for one
 * candidate after another and returns the first regular file. No result is kept, so a file that
 * appears later is found by the next call. font() puts the override ahead of that lookup and the
 * installed fonts behind it.
 */
#include "platform/Resources.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <spdlog/spdlog.h>

namespace kv {

namespace {

// Order is preference: with both planet3.png and planet3.jpg present, the .png wins. The nullptr
// ends the loop in find().
constexpr const char* kImageExtensions[] = {".png", ".jpg", nullptr};
constexpr const char* kPrefabExtensions[] = {".xml", nullptr};
constexpr const char* kSoundExtensions[] = {".wav", ".ogg", nullptr};
constexpr const char* kFontExtensions[] = {".ttf", nullptr};
constexpr const char* kNoExtension[] = {"", nullptr};

// Installed fonts to fall back on, most likely first.
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

// Plain ASCII ranges, so the locale has no say; backslashes, spaces and the bytes of non-ASCII
// UTF-8 letters are refused.
bool isSafeChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '/' || c == '-';
}

bool isRegularFile(const std::filesystem::path& path)
{
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A server can send the same bad picture id on every poll; say so once.
void warnUnsafeOnce(const std::string& path)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(path).second) spdlog::warn("resources: refused the unsafe path \"{}\"", path);
}

}  // namespace

Resources::Resources(std::string assetDir, std::string fontOverride)
    : m_assetDir(std::move(assetDir)), m_fontOverride(std::move(fontOverride))
{
}

bool Resources::isSafePath(const std::string& path)
{
    // The empty test comes first because front() and back() are undefined on an empty string.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Looks for ".." anywhere, so a name such as "a..b" is refused as well.
    if (path.find("..") != std::string::npos || path.find("//") != std::string::npos) return false;
    for (char c : path) {
        if (!isSafeChar(c)) return false;
    }
    return true;
}

std::optional<std::string> Resources::image(const std::string& path) const { return find(path, kImageExtensions); }

std::optional<std::string> Resources::prefab(const std::string& path) const { return find(path, kPrefabExtensions); }

std::optional<std::string> Resources::sound(const std::string& path) const { return find(path, kSoundExtensions); }

std::string Resources::font(const std::string& path) const
{
    // The override is returned unprobed, whatever `path` asks for.
    if (!m_fontOverride.empty()) return m_fontOverride;
    if (auto own = find(path, kFontExtensions)) return *own;
    for (const char* candidate : kSystemFonts) {
        if (isRegularFile(candidate)) return candidate;
    }
    spdlog::error("resources: no font for \"{}\" in the assets and no installed fallback font", path);
    return {};
}

std::optional<std::string> Resources::file(const std::string& path) const { return find(path, kNoExtension); }

std::optional<std::string> Resources::find(const std::string& path, const char* const* extensions) const
{
    if (!isSafePath(path)) {
        warnUnsafeOnce(path);
        return std::nullopt;
    }
    // Relies on the check above: joining an absolute path would replace m_assetDir altogether.
    std::filesystem::path base = std::filesystem::path(m_assetDir) / path;
    for (const char* const* extension = extensions; *extension; ++extension) {
        std::filesystem::path candidate = base;
        // Appends plain text, where / would start a new segment: "images/planet3" becomes
        // "<assets>/images/planet3.png".
        candidate += *extension;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace kv
