/*
 * A tap checks the stored link first and only then asks the platform to open it; both a bad link
 * and a failed opening end in the game manager's one-button error dialog.
 */
#include "messages/Button_LoadBattleReport.h"

#include <spdlog/spdlog.h>

#include "messages/ReportLink.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"

void Button_LoadBattleReport::onCreate()
{
    buttonText = require<kv::Text>("Label");
    if (node().button()) wire(node().button(), [this] { openReport(); });
}

void Button_LoadBattleReport::openReport()
{
    // These are the two results ReportLink::of gives in place of an address.
    if (reportLink.empty() || reportLink == ReportLink::kNoLink) {
        if (GameManager::instance) GameManager::instance->EnableDynamicView(kErrorMessage, "oneButtonError");
        return;
    }
    spdlog::info("Opening link");
    platform().system.openUrl(reportLink, whileAlive([this] {
                                  if (GameManager::instance)
                                      GameManager::instance->EnableDynamicView(
                                          tr(kNoBrowserMessage) + "\n" + reportLink, "oneButtonError");
                              }));
}
