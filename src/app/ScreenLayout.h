#pragma once

#include <string>
#include <vector>

namespace kv {
class Resources;
class Scene;
}  // namespace kv

namespace kvapp {

// The screen layout's top level: which nodes are views (named as the shell's view fields) and
// which one the client starts on.
class ScreenLayout {
public:
    static constexpr const char* kFile = "layouts/Screen.xml";
    static constexpr const char* kFirstView = "loginView";
    static constexpr const char* kBackground = "background";

    // Every top-level view, background excluded.
    static const std::vector<std::string>& views();
    // Shows the first view and hides every other view; the background stays as it is.
    static void showFirstView(kv::Scene& scene);
    // The sprites the screen shows at start, read from its files before it is built (the images
    // to decode ahead).
    static std::vector<std::string> spritesAtStart(const kv::Resources& resources);
};

}  // namespace kvapp
