#pragma once

#include <string>

// The shell's info box (GameManager::dynamicBoxBoxView): shown with a text in its text element.
class InfoBox {
public:
    static void show(const std::string& text);
};
