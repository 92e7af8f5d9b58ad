/*
 * Keeps an element at a fixed height and works out its width from the picture it shows. onCreate
 * settles the image, the picture list and the height, then calls SetImage and SetSize; ChangeBg
 * repeats that pair for another picture. The order matters, because SetSize finds the picture
 * through GetImage and would otherwise measure the previous one.
 */
#include "shell/ElementResizer.h"

#include <charconv>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "shell/PictureSize.h"

namespace {

// The whole text must be a number: "120" gives 120, while "120px", " 120" and an empty text give
// nothing.
std::optional<float> parseFloat(const std::string& text)
{
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Runs of whitespace count as one separator, so no empty entries shift the indexes ChangeBg uses.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

// Set up at creation rather than at the first frame, so that a view that picks a background
// while it is being shown finds the picture switcher ready.
void ElementResizer::onCreate()
{
    img = node().image();
    if (!img) {
        spdlog::error("Layout: ElementResizer on '{}' needs an image", node().path());
        img = &node().addImage();
    }
    sprite = param("sprite", img->sprite());
    backgrounds = words(param("backgrounds"));
    // The default, which also stays in force when the parameter is no number.
    height = node().size().y;
    if (auto given = param("height"); !given.empty()) {
        if (auto value = parseFloat(given))
            height = *value;
        else
            spdlog::error("Layout: ElementResizer on '{}' has the height '{}', which is no number", node().path(),
                          given);
    }
    SetImage(sprite);
    SetSize();
}

void ElementResizer::SetImage(const std::string& spr) { img->setSprite(spr); }

std::string ElementResizer::GetImage() const { return img ? img->sprite() : ""; }

std::optional<float> ElementResizer::GetAspectRatio() const
{
    std::string picture = GetImage();
    auto file = platform().resources.image(picture);
    auto size = file ? PictureSize::ofFile(*file) : std::nullopt;
    if (!size) {
        spdlog::error("ElementResizer: no picture size for '{}'", picture);
        return std::nullopt;
    }
    // Converted before dividing: as integers, 1920 by 1080 would give 1.
    return static_cast<float>(size->width) / static_cast<float>(size->height);
}

void ElementResizer::SetSize()
{
    // A ratio of 2 at height 300 gives a width of 600; without a ratio the element keeps its size.
    if (auto ratio = GetAspectRatio()) node().setSize({*ratio * height, height});
}

void ElementResizer::ChangeBg(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= backgrounds.size()) {
        spdlog::error("ElementResizer on '{}': no background {}", node().path(), index);
        return;
    }
    const std::string& wanted = backgrounds[static_cast<std::size_t>(index)];
    // Spares reading the picture file again when nothing would change.
    if (GetImage() == wanted) return;
    SetImage(wanted);
    SetSize();
}
