#include "shell/LocalizedText.h"

#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/LanguageManager.h"

void LocalizedText::onCreate()
{
    // An input field's ID is its placeholder.
    std::string fromLayout = node().text()         ? node().text()->text()
                             : node().inputField() ? node().inputField()->placeholder()
                                                   : "";
    localizedID = param("id", fromLayout);
    specialString = param("param");
    // Every text follows a change of language at once, shown or not, so none shows the old one.
    keep(LanguageManager::Instance().onLanguageChanged.add([this] { LocalizeText(); }));
}

void LocalizedText::onStart() { LocalizeText(); }

void LocalizedText::LocalizedID(const std::string& id)
{
    localizedID = id;
    // The list must go, because LocalizeText prefers a list that is not empty over the single ID.
    localizedIDs.clear();
    LocalizeText();
}

void LocalizedText::LocalizedIDs(std::vector<std::string> ids)
{
    localizedIDs = std::move(ids);
    localizedID.clear();
    LocalizeText();
}

void LocalizedText::LocalizeText()
{
    kv::Text* text = node().text();
    const LanguageManager& language = LanguageManager::Instance();
    if (!text) {
        if (kv::InputField* input = node().inputField())
            input->setPlaceholder(language.GetString(localizedID, specialString));
        return;
    }
    if (localizedIDs.empty()) {
        text->setText(language.GetString(localizedID, specialString));
        return;
    }
    std::string shown;
    for (std::size_t i = 0; i < localizedIDs.size(); ++i) {
        const std::string& entry = localizedIDs[i];
        if (language.CheckIfSpecial(entry)) {
            // The next entry is this one's parameter, not an ID; a special ID at the end gets none.
            std::string parameter = i + 1 < localizedIDs.size() ? localizedIDs[i + 1] : "";
            shown += language.GetString(entry, parameter);
            ++i;
        } else {
            shown += language.GetString(entry);
        }
    }
    text->setText(shown);
}

void LocalizedText::localizeShown(kv::Scene& scene)
{
    scene.forEachNode([](kv::Node& node) {
        // Hidden nodes keep their old text until a later call finds them shown.
        if (!node.shown()) return;
        for (const auto& behaviour : node.behaviours())
            if (auto* localized = dynamic_cast<LocalizedText*>(behaviour.get())) localized->LocalizeText();
    });
}
