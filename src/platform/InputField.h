#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Listeners.h"

namespace kv {

// A one-line text entry. It draws its own text (dots in password style) and placeholder.
class InputField : public Component {
public:
    using Component::Component;

    const std::string& text() const { return m_text; }
    // Sets the text as if typed: fires onValueChanged when it changed.
    void setText(const std::string& text);
    // Sets the text without telling the listeners.
    void setTextWithoutNotify(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& text);
    bool password() const { return m_password; }
    void setPassword(bool on);
    // 0: no limit; counted in UTF-8 characters.
    int characterLimit() const { return m_limit; }
    void setCharacterLimit(int limit) { m_limit = limit; }
    // 0: no limit; counted in UTF-8 bytes, a character that would not fit whole is left out.
    int byteLimit() const { return m_byteLimit; }
    void setByteLimit(int limit) { m_byteLimit = limit; }
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    bool focused() const { return m_focused; }
    void setFocused(bool on);

    // Typing while focused.
    void insert(const std::string& utf8);
    void backspace();
    void endEdit();

    // What is drawn: the text, or one dot per character in password style.
    std::string displayText() const;

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

private:
    friend class Node;
    InputField(const InputField&) = default;
    std::string m_text;
    std::string m_placeholder;
    bool m_password = false;
    int m_limit = 0;
    int m_byteLimit = 0;
    bool m_interactable = true;
    int m_fontSize = 36;
    Color m_textColor{1, 1, 1, 1};
    bool m_focused = false;
};

}  // namespace kv
