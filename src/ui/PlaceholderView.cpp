#include "ui/PlaceholderView.h"

#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"

void PlaceholderView::onCreate()
{
    std::string back = param("back");
    if (!back.empty()) m_back = require("/" + back);
    if (kv::Node* button = require(param("button", "Window/back")); button && button->button())
        button->button()->onClick.add([this] { goBack(); });
}

void PlaceholderView::goBack()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    GameManager* shell = GameManager::instance;
    if (m_back && shell)
        shell->ChangeView(&node(), m_back);
    else
        node().setActive(false);
}
