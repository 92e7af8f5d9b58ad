#include "account/UniverseSelector.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/SoundManager.h"

kv::Node* UniverseSelector::element(const std::string& field)
{
    std::string path = param(field);
    if (!path.empty()) return require(path);
    if (kv::Node* found = scene().find(field)) return found;
    return require("/" + field);
}

void UniverseSelector::onCreate()
{
    hyperlink = element("hyperlink");
    kv::Node* site = element("openLink");
    if (site && site->button()) site->button()->onClick.add([this] { openLink(); });
    kv::Dropdown* dropdown = node().dropdown();
    if (!dropdown) {
        spdlog::error("Layout: the UniverseSelector on '{}' needs a dropdown", node().path());
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : m_table) names.push_back(entry.name);
    // The items follow the configuration, so that item i is always entry i.
    int chosen = dropdown->value();
    dropdown->setOptions(names);
    dropdown->setValueWithoutNotify(chosen);
    dropdown->onValueChanged.add([this](int value) { DropdownValueChanged(value); });
}

void UniverseSelector::onStart()
{
    if (kDefaultEntry < static_cast<int>(m_table.size())) apply(m_table[kDefaultEntry]);
}

void UniverseSelector::DropdownValueChanged(int change)
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (change >= 0 && change < static_cast<int>(m_table.size())) apply(m_table[change]);
}

void UniverseSelector::apply(const ClientConfig::Universe& entry)
{
    if (hyperlink && hyperlink->text()) hyperlink->text()->setText(entry.name);
    if (!entry.site.empty()) link = entry.site;
    if (!NetworkManager::instance) {
        spdlog::error("No NetworkManager to take the universe '{}'", entry.key);
        return;
    }
    NetworkManager::instance->gameId = entry.key;
    NetworkManager::instance->baseUrl = entry.endpoint;
}

void UniverseSelector::openLink()
{
    if (link.empty()) {
        spdlog::info("No universe site to open");
        return;
    }
    platform().system.openUrl(link);
}
