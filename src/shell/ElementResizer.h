#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace kv {
class Image;
}

// Shows one picture on its element at a fixed height, the width following the picture's aspect
// ratio, and switches between a few pictures (the shell's background). Layout parameters: `sprite`
// (shown first), `height` (the element's height when absent) and `backgrounds` (resource paths
// separated by spaces).
class ElementResizer : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Image* img = nullptr;
    std::string sprite;
    float height = 0;
    std::vector<std::string> backgrounds;

    void SetImage(const std::string& spr);
    std::string GetImage() const;
    // Width over height of the picture shown; empty (and logged) when its size cannot be read.
    std::optional<float> GetAspectRatio() const;
    void SetSize();
    void ChangeBg(int index);
};
