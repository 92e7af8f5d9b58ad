/*
 * Chooses the universe whose key and address NetworkManager uses, and carries that choice over to
 * the next run. apply() writes a table entry to NetworkManager; restore() does so at the start
 * from the stored values, which remember() writes or clears. showChoice() compares NetworkManager
 * with the last shown values on each update, so the texts also follow a change made elsewhere,
 * such as in the world list.
 */
#include "account/UniverseSelector.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/LanguageManager.h"
#include "shell/LocalDataManager.h"
#include "shell/SoundManager.h"

void UniverseSelector::onCreate()
{
    hyperlink = require<kv::Text>("hyperlink");
    chosenWorld = require<kv::Text>("chosenWorld");
    dropdown = require<kv::Dropdown>("UniverseSelector");
    wire("openLink", [this] { openLink(); });
    std::vector<std::string> names;
    for (const auto& entry : m_table) names.push_back(entry.name);
    // The items follow the configuration, so that item i is always entry i.
    int chosen = dropdown->value();
    // The selected index is read before the options are replaced and put back afterwards without a
    // notification, so filling the list does not count as a choice.
    dropdown->setOptions(names);
    dropdown->setValueWithoutNotify(chosen);
    keep(dropdown->onValueChanged.add(whileAlive([this](int value) { DropdownValueChanged(value); })));
}

void UniverseSelector::onStart()
{
    if (!restore() && kDefaultEntry < static_cast<int>(m_table.size())) apply(m_table[kDefaultEntry]);
    showChoice();
}

void UniverseSelector::update(double) { showChoice(); }

bool UniverseSelector::restore()
{
    auto* store = LocalDataManager::instance;
    auto* network = NetworkManager::instance;
    // An empty game key means that nothing is remembered, which is the state remember(false)
    // leaves behind.
    if (!store || !network || store->LoadData(kGameKey).empty()) return false;
    long long entry = store->LoadInt(kEntryKey);
    // The index may no longer fit the table: with 3 entries, a stored 3 or -1 falls back to the
    // default entry, which still supplies an address.
    if (entry >= 0 && entry < static_cast<long long>(m_table.size())) {
        dropdown->setValueWithoutNotify(static_cast<int>(entry));
        apply(m_table[entry]);
    } else if (kDefaultEntry < static_cast<int>(m_table.size())) {
        apply(m_table[kDefaultEntry]);
    }
    // Must follow apply(), which sets gameId to the entry's own key and would otherwise overwrite
    // the remembered one.
    network->gameId = store->LoadData(kGameKey);
    std::string world = store->LoadData(kWorldKey);
    if (!world.empty()) network->server = world;
    return true;
}

void UniverseSelector::remember(bool on)
{
    auto* store = LocalDataManager::instance;
    auto* network = NetworkManager::instance;
    if (!store || !network) return;
    store->SaveInt(kEntryKey, on ? dropdown->value() : -1);
    store->SaveData(kGameKey, on ? network->gameId : "");
    store->SaveData(kWorldKey, on ? network->server : "");
}

// Compared first, so that a frame where nothing changed builds no text.
void UniverseSelector::showChoice()
{
    auto* network = NetworkManager::instance;
    if (!network || (network->gameId == m_shownGame && network->server == m_shownWorld)) return;
    m_shownGame = network->gameId;
    m_shownWorld = network->server;
    auto entry = std::find_if(m_table.begin(), m_table.end(), [&](const auto& e) { return e.key == m_shownGame; });
    // A key that is not in the table is shown as it is.
    hyperlink->setText(entry != m_table.end() ? entry->name : m_shownGame);
    chosenWorld->setText(tr("World ") + m_shownWorld);
}

void UniverseSelector::DropdownValueChanged(int change)
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (change >= 0 && change < static_cast<int>(m_table.size())) apply(m_table[change]);
}

void UniverseSelector::apply(const ClientConfig::Universe& entry)
{
    hyperlink->setText(entry.name);
    // Forgetting the shown key makes the next showChoice() see a difference and write both texts
    // again.
    m_shownGame.clear();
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
