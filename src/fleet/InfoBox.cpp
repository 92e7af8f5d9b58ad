/*
 * Opens the shell's box and writes the text into its label. Without a shell or box it does
 * nothing; without a label the box still opens and the error is logged.
 */
#include "fleet/InfoBox.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Text.h"
#include "shell/GameManager.h"

void InfoBox::show(const std::string& text)
{
    GameManager* shell = GameManager::instance;
    if (!shell || !shell->dynamicBoxBoxView) return;
    shell->dynamicBoxBoxView->setActive(true);
    kv::Node* label = shell->dynamicBoxBoxView->findDescendant("textObject");
    if (label && label->text())
        label->text()->setText(text);
    else
        spdlog::error("The info box has no text element textObject");
}
