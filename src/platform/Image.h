#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace kv {

// An image that came from outside the assets (a download): its encoded bytes (PNG, JPEG, ...).
// Empty after a failed download.
struct Texture {
    std::string encoded;
    bool empty() const { return encoded.empty(); }
};

enum class ImageType { Simple, Tiled, Sliced };

class Image : public Component {
public:
    using Component::Component;

    // Resource path of the sprite ("images/Planets/planet3"); empty draws a plain coloured rect.
    const std::string& sprite() const { return m_sprite; }
    void setSprite(const std::string& path);
    // A downloaded picture; replaces the sprite while set.
    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture);
    Color color() const { return m_color; }
    void setColor(Color color);
    ImageType type() const { return m_type; }
    void setType(ImageType type);
    // Nine-slice border in sprite pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    void setBorder(float left, float bottom, float right, float top);
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool on);
    // Share of the image drawn from the left (bars): 0..1.
    float fillAmount() const { return m_fill; }
    void setFillAmount(float amount);
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }

private:
    friend class Node;
    Image(const Image&) = default;
    std::string m_sprite;
    std::shared_ptr<const Texture> m_texture;
    Color m_color{1, 1, 1, 1};
    ImageType m_type = ImageType::Simple;
    bool m_preserveAspect = false;
    float m_fill = 1;
    bool m_raycastTarget = true;
};

}  // namespace kv
