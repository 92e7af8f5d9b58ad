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
// configured universe, in table order. Choosing one shows its name in `hyperlink`, points every
// server call at its endpoint and key, and offers its web site on the button `openLink`; a
// universe without a site keeps offering the one chosen before.
class UniverseSelector : public kv::Behaviour {
public:
    static constexpr int kDefaultEntry = 1;

    explicit UniverseSelector(std::vector<ClientConfig::Universe> table) : m_table(std::move(table)) {}

    void onCreate() override;
    // Applies the default entry, without sound.
    void onStart() override;

    kv::Dropdown* dropdown = nullptr;
    kv::Text* hyperlink = nullptr;
    std::string link;

    void DropdownValueChanged(int change);
    void openLink();

private:
    void apply(const ClientConfig::Universe& entry);

    std::vector<ClientConfig::Universe> m_table;
};
