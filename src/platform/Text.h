#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace kv {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
public:
    using Component::Component;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& font() const { return m_font; }
    void setFont(const std::string& fontPath);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    Color color() const { return m_color; }
    void setColor(Color color);
    TextAlign align() const { return m_align; }
    void setAlign(TextAlign align);
    // Long lines break at spaces to fit the node's width.
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);
    bool bold() const { return m_bold; }
    void setBold(bool bold);
    // Whether the text takes clicks itself (it passes them to a control above it either way).
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }

private:
    friend class Node;
    Text(const Text&) = default;
    std::string m_text;
    std::string m_font = "Fonts/PlayRegular";
    int m_fontSize = 36;
    Color m_color{1, 1, 1, 1};
    TextAlign m_align = TextAlign::MiddleCenter;
    bool m_wrap = true;
    bool m_bold = false;
    bool m_raycastTarget = false;
};

}  // namespace kv
