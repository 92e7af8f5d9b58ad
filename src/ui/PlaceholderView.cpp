/*
 * Looks up the view to return to at creation; goBack() changes to it through the shell, or hides
 * this view if either is absent.
 */
#include "ui/PlaceholderView.h"

#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"

void PlaceholderView::onCreate()
{
    std::string back = param("back");
    if (!back.empty()) m_back = requireInScene(back);
    wire(param("button"), [this] { goBack(); });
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
