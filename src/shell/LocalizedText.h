#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace kv {
class Scene;
}

// Shows a text ID (the English text itself) on its node's text through LanguageManager, or a list
// of IDs joined one after another, where the entry after a special ID is that ID's parameter. With
// no language loaded every ID shows as written; when the language changes it looks its IDs up
// again. It decides no wording itself.
//
// Layout parameters: `id` (by default the text the layout gives the node) and `param`, the
// parameter of a special ID. On an input field it shows the single ID as the placeholder.
class LocalizedText : public kv::Behaviour {
public:
    std::string localizedID;
    std::string specialString;
    std::vector<std::string> localizedIDs;

    void onCreate() override;
    void onStart() override;

    // Setting one form empties the other, then the text is shown at once.
    void LocalizedID(const std::string& id);
    void LocalizedIDs(std::vector<std::string> ids);
    void LocalizeText();

    // LocalizeText on every shown node that carries one: what a main view does when it is shown.
    static void localizeShown(kv::Scene& scene);
};
