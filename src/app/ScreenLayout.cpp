#include "app/ScreenLayout.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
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
        kv::Node* view = scene.root().find(name);
        if (!view) {
            spdlog::error("{}: no top-level view '{}'", kFile, name);
            continue;
        }
        view->setActive(name == kFirstView);
    }
}

}  // namespace kvapp
