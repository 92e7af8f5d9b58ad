/*
 * Setters for a text's content and look, which call changed() only when the new value differs, so
 * repeating the same value causes no update.
 */
#include "platform/Text.h"

namespace kv {

namespace {

// Returns true only if the field differed and was overwritten; T needs == and assignment.
template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void Text::setText(const std::string& text)
{
    if (assign(m_text, text)) changed();
}

void Text::setFont(const std::string& fontPath)
{
    if (assign(m_font, fontPath)) changed();
}

void Text::setFontSize(int size)
{
    if (assign(m_fontSize, size)) changed();
}

void Text::setColor(Color color)
{
    if (assign(m_color, color)) changed();
}

void Text::setAlign(TextAlign align)
{
    if (assign(m_align, align)) changed();
}

void Text::setWrap(bool wrap)
{
    if (assign(m_wrap, wrap)) changed();
}

void Text::setBold(bool bold)
{
    if (assign(m_bold, bold)) changed();
}

}  // namespace kv
