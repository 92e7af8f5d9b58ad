/*
 * Reads the row height once at creation and applies it to the children and the list on each show.
 */
#include "ui/DynamicListSize.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "platform/Node.h"

void DynamicListSize::onCreate()
{
    std::string given = param("childrenHeight", "0");
    // For "64px" the 64 is still stored and used, besides the logged error; text without a leading
    // number leaves 0.
    auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), childrenHeight);
    if (error != std::errc{} || end != given.data() + given.size())
        spdlog::error("Layout: DynamicListSize on '{}' has the childrenHeight '{}', which is no whole number",
                      node().path(), given);
}

void DynamicListSize::onShow()
{
    float height = static_cast<float>(childrenHeight);
    int count = 0;
    for (const auto& child : node().children()) {
        if (child->destroyQueued()) continue;
        child->setSize({child->size().x, height});
        count++;
    }
    // Five remaining children of height 80 make the list 400 high.
    node().setSize({node().size().x, static_cast<float>(count) * height});
}
