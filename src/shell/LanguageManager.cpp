/*
 * Looks up a text by ID in an XML document held in memory and fills in its parameter and line
 * breaks. A lookup needs both a current locale and a document, which loadDocument sets together;
 * without them the ID itself comes back. CheckIfSpecial uses the same search, so a caller can
 * learn beforehand whether an ID takes a parameter.
 */
#include "shell/LanguageManager.h"

#include <spdlog/spdlog.h>

namespace {

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty: it would match at every position and the loop
    // would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// All text below the element, in document order.
std::string innerText(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (node.type() == pugi::node_element)
            text += innerText(node);
    }
    return text;
}

bool isSpecial(const pugi::xml_node& element) { return std::string(element.attribute("special").value()) == "true"; }

}  // namespace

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
    // The parameter goes in before the line breaks are converted, so a backslash and n inside
    // `param` become a line break too.
    if (isSpecial(element)) replaceAll(text, "{|p|}", param);
    replaceAll(text, "\\n", "\n");
    return text;
}

bool LanguageManager::CheckIfSpecial(const std::string& id) const
{
    if (currentLocale.empty()) return false;
    pugi::xml_node element = find(id);
    return element && isSpecial(element);
}

void LanguageManager::LoadLanguage(const std::string& language)
{
    spdlog::debug("Language '{}': no language document ships; the texts stay as written", language);
}

bool LanguageManager::loadDocument(const std::string& xml, const std::string& locale)
{
    // Parsed into a fresh document, so that a failed load leaves the current document and locale
    // in use.
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = document->load_string(xml.c_str());
    if (!result) {
        spdlog::warn("Language '{}': not an XML document: {} at offset {}", locale, result.description(),
                     result.offset);
        return false;
    }
    m_document = std::move(document);
    currentLocale = locale;
    return true;
}

pugi::xml_node LanguageManager::find(const std::string& id) const
{
    if (!m_document) return {};
    // The ID travels as a variable, so quotes in it cannot break the expression.
    pugi::xpath_variable_set variables;
    variables.set("id", id.c_str());
    // Yields the first match in document order, or a null node, which callers test as false.
    pugi::xpath_query query("//*[@id = $id]", &variables);
    return query.evaluate_node(*m_document).node();
}
