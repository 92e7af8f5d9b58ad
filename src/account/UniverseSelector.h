#pragma once

#include <string>
#include <vector>

#include "api/ClientConfig.h"
#include "platform/Behaviour.h"

namespace kv {
class Dropdown;
class Text;
}  // namespace kv

// On the login view's universe panel: its dropdown `UniverseSelector` gets one item per
// configured universe, in table order. Choosing one points every server call at its endpoint and
// key, and offers its web site on the button `openLink`; a universe without a site keeps offering
// the one chosen before. `hyperlink` names the universe the calls are for (the entry whose key
// they send, or the key itself when the universe list chose one no entry has) and `chosenWorld`
// their world, whichever control chose them. A remembered login keeps both for the next start.
class UniverseSelector : public kv::Behaviour {
public:
    static constexpr int kDefaultEntry = 1;
    // Preference keys of the remembered choice: the dropdown entry, the universe key, the world.
    static constexpr const char* kEntryKey = "pUniverse";
    static constexpr const char* kGameKey = "pGame";
    static constexpr const char* kWorldKey = "pWorld";

    explicit UniverseSelector(std::vector<ClientConfig::Universe> table) : m_table(std::move(table)) {}

    void onCreate() override;
    // Applies the remembered choice, or else the default entry, without sound.
    void onStart() override;
    // Follows the universe and world the calls go to.
    void update(double dt) override;

    kv::Dropdown* dropdown = nullptr;
    kv::Text* hyperlink = nullptr;
    kv::Text* chosenWorld = nullptr;
    std::string link;

    void DropdownValueChanged(int change);
    void openLink();
    // Keeps the current choice for the next start (`on`), or forgets it.
    void remember(bool on);

private:
    void apply(const ClientConfig::Universe& entry);
    // The remembered choice; false when there is none.
    bool restore();
    void showChoice();

    std::vector<ClientConfig::Universe> m_table;
    std::string m_shownGame, m_shownWorld;
};
