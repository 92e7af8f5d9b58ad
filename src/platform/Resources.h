#pragma once

#include <optional>
#include <string>

namespace kv {

// Finds the files behind resource paths ("images/Planets/planet3", "Prefabs/BuildingsPrefab",
// "Fonts/PlayRegular", "Sounds/beep") below the asset folder. Paths that carry outside data are
// checked: characters of [A-Za-z0-9_./-] only, no "..", no empty segment, no
// absolute paths; a refused path is logged and treated as missing.
class Resources {
public:
    explicit Resources(std::string assetDir, std::string fontOverride = "");

    static bool isSafePath(const std::string& path);

    // Image file for a path without extension (tries .png, then .jpg); empty when missing or unsafe.
    std::optional<std::string> image(const std::string& path) const;
    // Layout file of a template, "Prefabs/X" -> "<assets>/Prefabs/X.xml".
    std::optional<std::string> prefab(const std::string& path) const;
    std::optional<std::string> sound(const std::string& path) const;
    // "Fonts/PlayRegular" (or any font path): the override when set, else a font of the assets,
    // else the installed fallback font.
    std::string font(const std::string& path) const;
    // Any file below the asset folder ("layouts/Screen.xml", "lang/en.xml").
    std::optional<std::string> file(const std::string& path) const;

    const std::string& assetDir() const { return m_assetDir; }

private:
    std::optional<std::string> find(const std::string& path, const char* const* extensions) const;
    std::string m_assetDir;
    std::string m_fontOverride;
};

}  // namespace kv
