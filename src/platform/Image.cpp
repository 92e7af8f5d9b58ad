/*
 * Setters that store how an image is drawn and call changed() after a write. Sprite, color and
 * fill amount skip the call when the value is already the same; the other setters here make it
 * each time.
 */
#include "platform/Image.h"

#include <algorithm>

namespace kv {

void Image::setSprite(const std::string& path)
{
    if (m_sprite == path) return;
    m_sprite = path;
    changed();
}

void Image::setTexture(std::shared_ptr<const Texture> texture)
{
    m_texture = std::move(texture);
    changed();
}

void Image::setColor(Color color)
{
    if (m_color == color) return;
    m_color = color;
    changed();
}

void Image::setType(ImageType type)
{
    m_type = type;
    changed();
}

void Image::setBorder(float left, float bottom, float right, float top)
{
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
    changed();
}

void Image::setPreserveAspect(bool on)
{
    m_preserveAspect = on;
    changed();
}

void Image::setFillAmount(float amount)
{
    // Clamping before comparing makes 1.7 on a full bar a no-op.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (m_fill == amount) return;
    m_fill = amount;
    changed();
}

}  // namespace kv
