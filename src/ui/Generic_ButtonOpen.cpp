#include "ui/Generic_ButtonOpen.h"

#include "platform/Node.h"

void Generic_ButtonOpen::onCreate()
{
    objectToOpen = require(param("objectToOpen"));
    if (node().button()) node().button()->onClick.add([this] { openWindow(); });
}

void Generic_ButtonOpen::openWindow()
{
    if (objectToOpen) objectToOpen->setActive(true);
}
