#pragma once

#include <string>
#include <vector>

#include "fleet/MissionModel.h"
#include "fleet/Opponent.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/NodeRef.h"

namespace kv {
class InputField;
class ScrollView;
}  // namespace kv
class MissionOptions_ItemPlanet;

// The wizard's target screen: a player search by points (attack, espionage, pirate), a ready list
// (own planets; asteroids, scrap fields or renegades of the galaxy) or typed coordinates
// (colonize, sun support); a picked row or confirmed entry becomes the chooser's target.
class MissionOptions_CoodsandSpeed : public kv::Behaviour {
public:
    static constexpr const char* kRowTemplate = "Prefabs/TargetItem";

    void onCreate() override;
    void onShow() override;

    kv::Node* searchPanel = nullptr;
    kv::Node* resultsPanel = nullptr;
    kv::Node* noTargets = nullptr;
    kv::Node* specificCordsPanel = nullptr;
    kv::Node* manualCoordsButton = nullptr;
    kv::Node* scrollContent = nullptr;
    kv::ScrollView* targetScroll = nullptr;
    std::vector<kv::NodeRef> resultObjects;
    kv::InputField* inputUp = nullptr;
    kv::InputField* inputDown = nullptr;
    kv::InputField* c1In = nullptr;
    kv::InputField* c2In = nullptr;
    kv::InputField* c3In = nullptr;
    std::vector<Opponent> opponents;
    std::vector<std::string> targetNames, targetScores, targetOptions, c1, c2, c3;

    void startSearch();
    void setManual();
    void chosenCoords();
    void getPlayerResources(const kv::JsonValue& response);
    void OnOpponentsInfo(const kv::JsonValue& response);
    void getGalaxyInfo(const kv::JsonValue& response);
    void listOwnPlanets();
    void destroyRows();

private:
    MissionType mission() const;
    MissionOptions_ItemPlanet* addRow(std::size_t index);
    void clearLists();
    void loadSaved();
    void fitRows();
    // After a search's answer: says so when it found nothing.
    void showWhetherFound();
};
