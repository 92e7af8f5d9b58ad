/*
 * Keeps the entry's text and look, calling `changed` when a setter alters them. Typing and
 * deleting work on a copy that ends in `setText`, so one edit notifies the listeners at most once.
 * Both cut the text only between whole UTF-8 characters.
 */
#include "platform/InputField.h"

#include "platform/Node.h"

namespace kv {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t utf8Length(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) count++;
    return count;
}

}  // namespace

void InputField::endEdit() { onEndEdit.fireFrom(&node(), "end of edit", m_text); }

void InputField::setText(const std::string& text)
{
    // A listener that sets the same text again ends here instead of notifying without end.
    if (text == m_text) return;
    m_text = text;
    changed();
    onValueChanged.fireFrom(&node(), "input change", m_text);
}

void InputField::setTextWithoutNotify(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    changed();
}

void InputField::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    changed();
}

void InputField::setPassword(bool on)
{
    if (m_password == on) return;
    m_password = on;
    changed();
}

void InputField::setInteractable(bool on)
{
    if (m_interactable == on) return;
    m_interactable = on;
    changed();
}

void InputField::setFontSize(int size)
{
    m_fontSize = size;
    changed();
}

void InputField::setTextColor(Color color)
{
    m_textColor = color;
    changed();
}

void InputField::setFocused(bool on)
{
    if (m_focused == on) return;
    m_focused = on;
    changed();
}

void InputField::insert(const std::string& utf8)
{
    std::string next = m_text;
    // Takes one whole character per round and stops at the first that breaks a limit, dropping the
    // rest. With a byte limit of 4, "aé€" gives "aé": 1 + 2 bytes fit, 3 more would make 6.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i + 1;
        while (end < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[end]))) end++;
        if (m_limit > 0 && utf8Length(next) >= static_cast<std::size_t>(m_limit)) break;
        if (m_byteLimit > 0 && next.size() + (end - i) > static_cast<std::size_t>(m_byteLimit)) break;
        next.append(utf8, i, end - i);
        i = end;
    }
    setText(next);
}

void InputField::backspace()
{
    if (m_text.empty()) return;
    std::string next = m_text;
    // Steps back over continuation bytes to the last character's lead byte; for "aé" `end` goes
    // from 2 to 1, leaving "a".
    std::size_t end = next.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(next[end]))) end--;
    next.erase(end);
    setText(next);
}

std::string InputField::displayText() const
{
    if (!m_password) return m_text;
    std::string dots;
    for (std::size_t i = utf8Length(m_text); i > 0; i--) dots += "\xE2\x80\xA2";  // U+2022 bullet
    return dots;
}

}  // namespace kv
