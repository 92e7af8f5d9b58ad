#include "ui/Generic_TextChange.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"

void Generic_TextChange::onCreate()
{
    textObject = require(param("textObject", "textObject"));
    if (textObject && !textObject->text())
        spdlog::error("Layout: '{}' should carry a text for Generic_TextChange", textObject->path());
}

void Generic_TextChange::changeText(const std::string& t)
{
    if (textObject && textObject->text()) textObject->text()->setText(t);
}
