#pragma once

#include <string>
#include <vector>

#include "api/ClientConfig.h"
#include "platform/Behaviour.h"

namespace kv {
class Node;
}

// On the login view's universe dropdown: one item per configured universe, in table order.
// Choosing one shows its name, points every server call at its endpoint and key, and offers its
// web site on the site button; a universe without a site keeps offering the one chosen before.
// Layout parameters: `hyperlink` (the name text) and `openLink` (the site button), node paths;
// by default the nodes of those names.
class UniverseSelector : public kv::Behaviour {
public:
    static constexpr int kDefaultEntry = 1;

    explicit UniverseSelector(std::vector<ClientConfig::Universe> table) : m_table(std::move(table)) {}

    void onCreate() override;
    // Applies the default entry, without sound.
    void onStart() override;

    kv::Node* hyperlink = nullptr;
    std::string link;

    void DropdownValueChanged(int change);
    void openLink();

private:
    void apply(const ClientConfig::Universe& entry);
    kv::Node* element(const std::string& field);

    std::vector<ClientConfig::Universe> m_table;
};
