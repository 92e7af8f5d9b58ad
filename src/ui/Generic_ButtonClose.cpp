#include "ui/Generic_ButtonClose.h"

#include "platform/Node.h"
#include "shell/SoundManager.h"

namespace {

void beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

}  // namespace

void Generic_ButtonClose::onCreate()
{
    std::string path = param("closeWindow");
    kv::Node* button = path.empty() ? node().findDescendant("closeWindow") : require(path);
    if (button && button->button()) button->button()->onClick.add([this] { closeWindow(); });
}

void Generic_ButtonClose::onShow() { beep(); }

void Generic_ButtonClose::closeWindow()
{
    beep();
    node().setActive(false);
}
