#include "account/UniverseSelector.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/SoundManager.h"

void UniverseSelector::onCreate()
{
    hyperlink = require<kv::Text>("hyperlink");
    dropdown = require<kv::Dropdown>("UniverseSelector");
    wire("openLink", [this] { openLink(); });
    std::vector<std::string> names;
    for (const auto& entry : m_table) names.push_back(entry.name);
    // The items follow the configuration, so that item i is always entry i.
    int chosen = dropdown->value();
    dropdown->setOptions(names);
    dropdown->setValueWithoutNotify(chosen);
    keep(dropdown->onValueChanged.add(whileAlive([this](int value) { DropdownValueChanged(value); })));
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
    hyperlink->setText(entry.name);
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
