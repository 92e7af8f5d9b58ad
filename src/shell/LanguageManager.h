#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

// Turns a text ID (the English text itself) into the text to show. The client ships no language
// document and nothing makes a language current, so every lookup of the shared instance returns
// its ID. With a document loaded (loadDocument), an ID names the first element, at any depth, whose
// "id" attribute equals it.
class LanguageManager {
public:
    static LanguageManager& Instance();

    std::vector<std::string> languages{"en", "bg"};
    std::string currentLocale;  // unset: nothing in the client sets it

    // The element's inner text; a special element ("special"="true") has each "{|p|}" replaced by
    // `param`; a backslash followed by n becomes a line break. The ID itself when nothing matches.
    std::string GetString(const std::string& id, const std::string& param = "") const;
    bool CheckIfSpecial(const std::string& id) const;
    // The hook for loading a language document; keeps no state.
    void LoadLanguage(const std::string& language);
    // Loads a document from text and makes `locale` current (tests, later language packs). False,
    // with nothing changed, when the text is not XML.
    bool loadDocument(const std::string& xml, const std::string& locale);

private:
    pugi::xml_node find(const std::string& id) const;
    std::unique_ptr<pugi::xml_document> m_document;
};
