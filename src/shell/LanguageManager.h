#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/Listeners.h"
#include "platform/TextId.h"

namespace kv {
class Resources;
}

// Turns a text ID (the English text itself) into the text to show. English is built in: with it
// current (or none), every lookup returns its ID. Another language is a document
// "languages/<code>.xml" of the assets, read by LoadLanguage; in it an ID names the first element,
// at any depth, whose "id" attribute equals it.
class LanguageManager {
public:
    static LanguageManager& Instance();

    // The language whose texts are the IDs themselves.
    static constexpr const char* kBuiltIn = "en";
    // The preference that keeps the player's choice across runs.
    static constexpr const char* kPreferenceKey = "language";

    std::vector<std::string> languages{"en", "bg"};
    std::string currentLocale;  // empty until a language is loaded

    // The element's inner text; a special element ("special"="true") has each "{|p|}" replaced by
    // `param`; a backslash followed by n becomes a line break. The ID itself when nothing matches.
    std::string GetString(const std::string& id, const std::string& param = "") const;
    bool CheckIfSpecial(const std::string& id) const;
    // Makes `language` current: "en" drops the document, another code reads its document from the
    // resources given to useResources. A missing or broken document is logged and leaves the
    // current language as it was. True when `language` is current afterwards; listeners hear of
    // every change.
    bool LoadLanguage(const std::string& language);
    // Loads a document from text and makes `locale` current. False, with nothing changed, when the
    // text is not XML.
    bool loadDocument(const std::string& xml, const std::string& locale);
    // Where LoadLanguage finds documents; the resources outlive every later load (the client's
    // platform). Null: only the built-in language can be loaded.
    void useResources(const kv::Resources* resources) { m_resources = resources; }
    // A language code as a file name may carry it: letters, then optionally "-" or "_" and more.
    static bool isLanguageCode(std::string_view code);

    // Fired after the current language changed, so that every shown text is looked up again.
    kv::Listeners<> onLanguageChanged;

private:
    pugi::xml_node find(const std::string& id) const;
    std::unique_ptr<pugi::xml_document> m_document;
    const kv::Resources* m_resources = nullptr;
};

// The text to show for `id` in the current language (a special ID gets `param`).
inline std::string tr(const std::string& id, const std::string& param = "")
{
    return LanguageManager::Instance().GetString(id, param);
}

// The text for `id` with `param` in place of its "{|p|}", in English (the ID as written) too.
inline std::string trFilled(const std::string& id, const std::string& param)
{
    std::string text = tr(id, param);
    if (auto at = text.find("{|p|}"); at != std::string::npos) text.replace(at, 5, param);
    return text;
}
