/*
 * Looks up texts by ID in a pugixml document and swaps that document when the language changes.
 * LoadLanguage checks the code, reads the file and hands its text to loadDocument, which parses it
 * and replaces the document and locale together before listeners run. GetString and CheckIfSpecial
 * both go through find, and a failed lookup falls back to the ID, so a missing translation shows
 * English.
 */
#include "shell/LanguageManager.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/Resources.h"

namespace {

// Resumes after the inserted text, so a replacement that itself contains `what` is not expanded
// again. `what` must not be empty, since an empty search matches at every position.
void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// All text below the element, in document order.
std::string innerText(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        // CDATA counts as text too; comments and other node kinds are skipped.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (node.type() == pugi::node_element)
            text += innerText(node);
    }
    return text;
}

// An absent attribute reads as "" in pugixml, so an element without it is not special.
bool isSpecial(const pugi::xml_node& element) { return std::string(element.attribute("special").value()) == "true"; }

}  // namespace

// Built on the first call and shared by every caller; its document, locale and listeners live
// until the program ends.
LanguageManager& LanguageManager::Instance()
{
    static LanguageManager manager;
    return manager;
}

std::string LanguageManager::GetString(const std::string& id, const std::string& param) const
{
    if (currentLocale.empty()) return id;
    pugi::xml_node element = find(id);
    if (!element) return id;
    std::string text = innerText(element);
    if (isSpecial(element)) replaceAll(text, "{|p|}", param);
    // Runs after the parameter is filled in, so a backslash and n inside `param` also become a
    // line break.
    replaceAll(text, "\\n", "\n");
    return text;
}

bool LanguageManager::CheckIfSpecial(const std::string& id) const
{
    if (currentLocale.empty()) return false;
    pugi::xml_node element = find(id);
    return element && isSpecial(element);
}

bool LanguageManager::isLanguageCode(std::string_view code)
{
    if (code.empty() || code.size() > 16) return false;
    if (!std::isalpha(static_cast<unsigned char>(code.front()))) return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

bool LanguageManager::LoadLanguage(const std::string& language)
{
    if (language == kBuiltIn) {
        // The first load of "en" counts as a change, because the locale starts out empty.
        bool changed = currentLocale != language;
        m_document.reset();
        currentLocale = language;
        if (changed) onLanguageChanged.fire();
        return true;
    }
    // Asking again for the loaded language neither reads the file nor fires the event.
    if (language == currentLocale && m_document) return true;
    // The code comes from the preferences and the command line: it must name a file of the
    // language folder and nothing else.
    if (!isLanguageCode(language)) {
        spdlog::warn("Language '{}': not a language code; the language stays '{}'", language, currentLocale);
        return false;
    }
    std::optional<std::string> file =
        m_resources ? m_resources->file("languages/" + language + ".xml") : std::optional<std::string>{};
    std::ifstream in(file ? *file : std::string{}, std::ios::binary);
    if (!file || !in) {
        spdlog::warn("Language '{}': no document languages/{}.xml; the language stays '{}'", language, language,
                     currentLocale);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!loadDocument(text.str(), language)) return false;
    spdlog::info("Language '{}' loaded from {}", language, *file);
    return true;
}

bool LanguageManager::loadDocument(const std::string& xml, const std::string& locale)
{
    // Parsed into a fresh document, so a failure leaves the current one in use.
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = document->load_string(xml.c_str());
    if (!result) {
        spdlog::warn("Language '{}': not an XML document: {} at offset {}", locale, result.description(),
                     result.offset);
        return false;
    }
    m_document = std::move(document);
    currentLocale = locale;
    // Fired last, because listeners look their texts up at once and must find the new document and
    // locale.
    onLanguageChanged.fire();
    return true;
}

pugi::xml_node LanguageManager::find(const std::string& id) const
{
    if (!m_document) return {};
    // The ID travels as a variable, so quotes in it cannot break the expression.
    pugi::xpath_variable_set variables;
    variables.set("id", id.c_str());
    pugi::xpath_query query("//*[@id = $id]", &variables);
    return query.evaluate_node(*m_document).node();
}
