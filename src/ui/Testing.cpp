/*
 * Sizes a text element's font in whole steps of the screen height.
 */
#include "ui/Testing.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"

// Divides before multiplying: 1079 gives 53 * 30 = 1590, and a height below 20 gives 0.
int Testing::fontSizeFor(float screenHeight) { return static_cast<int>(screenHeight) / 20 * 30; }

void Testing::onStart()
{
    if (node().text()) node().text()->setFontSize(fontSizeFor(scene().screenSize().y));
    spdlog::info("1.5");
}
