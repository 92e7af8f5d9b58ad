/*
 * Decides which top-level views of the screen are on at start. showFirstView() applies the choice
 * to a built scene, while spritesAtStart() works it out from the layout file alone. Both go
 * through views() and compare with kFirstView, so a view added to that list is covered by both.
 */
#include "app/ScreenLayout.h"

#include <map>

#include <spdlog/spdlog.h>

#include "platform/LayoutSprites.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace kvapp {

const std::vector<std::string>& ScreenLayout::views()
{
    static const std::vector<std::string> names = {
        "loginView",    "registrationView", "gameView",          "planetView",         "actionView",
        "attackView",   "menuView",         "rankingView",       "chatView",           "searchView",
        "recyclePanel", "repairView",       "dynamicBoxBoxView", "loadingSpinnyThing", "dynamicView",
    };
    return names;
}

void ScreenLayout::showFirstView(kv::Scene& scene)
{
    for (const auto& name : views()) {
        // A view missing from the layout is logged and skipped, and the remaining ones are still
        // switched.
        kv::Node* view = scene.root().find(name);
        if (!view) {
            spdlog::error("{}: no top-level view '{}'", kFile, name);
            continue;
        }
        view->setActive(name == kFirstView);
    }
}

std::vector<std::string> ScreenLayout::spritesAtStart(const kv::Resources& resources)
{
    auto file = resources.file(kFile);
    if (!file) return {};
    std::map<std::string, bool> shown;
    // Hidden views are entered as false rather than left out, so the map has an entry for each
    // view.
    for (const auto& name : views()) shown[name] = name == kFirstView;
    return kv::LayoutSprites::shown(resources, *file, shown);
}

}  // namespace kvapp
