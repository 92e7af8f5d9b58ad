/*
 * Holds one possible target and, on a tap, copies its coordinates to GameManager and to the
 * chooser before the ships open. setCoords has to come before the tap, which otherwise hands on
 * empty texts.
 */
#include "fleet/MissionOptions_ItemPlanet.h"

#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "shell/GameManager.h"

void MissionOptions_ItemPlanet::onCreate()
{
    playerName = require<kv::Text>("playerName");
    planetScore = require<kv::Text>("planetScore");
    planetCoords = require<kv::Text>("planetCoords");
    wire(node().button(), [this] { chooseCoords(); });
}

void MissionOptions_ItemPlanet::setCoords(const std::string& s1, const std::string& s2, const std::string& s3)
{
    c1 = s1;
    c2 = s2;
    c3 = s3;
    auto part = [](std::string text) {
        // Works on a copy, so c1 to c3 keep the full texts while the node name loses spaces and
        // signs: "1 2:3" becomes "123".
        std::erase_if(text, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)) && ch != '-'; });
        return text;
    };
    node().setName("Target_" + part(s1) + "-" + part(s2) + "-" + part(s3));
}

void MissionOptions_ItemPlanet::chooseCoords()
{
    ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (GameManager* shell = GameManager::instance) {
        shell->savedC1 = c1;
        shell->savedC2 = c2;
        shell->savedC3 = c3;
    }
    // Without a chooser the target is still saved in GameManager, but no screen follows.
    if (!chooser) return;
    chooser->c1 = c1;
    chooser->c2 = c2;
    chooser->c3 = c3;
    chooser->openShipOptions();
}
