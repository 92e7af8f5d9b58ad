#pragma once

#include <string>

#include "platform/JsonValue.h"

// One commander ship of the player, numbered from 1. Filled from two replies: the commander ship
// list (SetComShipInfo) and the upgrade state (SetUpgInfo); each leaves the other's properties as
// they are. Until SetUpgInfo has run the upgrade properties are false or empty.
class CommanderShip {
public:
    static constexpr const char* kPicturePath = "/game_dev/img/v2.0/img/commanderShips/thumbs/commanderShip_";

    CommanderShip() = default;
    // A new record filled by SetComShipInfo; `imageHost` is the configured image host.
    CommanderShip(const kv::JsonValue& response, const std::string& imageHost);

    // Reads the keys in their order, then the picture address. A missing key or a value of the
    // wrong kind throws kv::JsonReadError; what was read before it stays.
    void SetComShipInfo(const kv::JsonValue& response, const std::string& imageHost);
    void SetUpgInfo(const kv::JsonValue& response);

    // What the rows read.
    bool canBeTrained() const { return !IsBuilt && !InQueue; }
    bool canBeRepaired() const { return IsBuilt && IsDead && !InQueue; }
    bool isReady() const { return IsBuilt && !IsDead; }
    bool canBeUpgraded() const { return !UpgInProgress; }
    bool hasSomethingToCancel() const { return InQueue || UpgInProgress; }

    static std::string picturePath(int id, const std::string& imageHost);

    int Id = 0;
    std::string Name;
    bool IsBuilt = false;
    bool IsAvailable = false;
    bool IsDead = false;
    bool InQueue = false;
    bool CanBeStarted = false;
    std::string BuildTime, BuildCredits, BuildGas, BuildMetal, BuildCrystal;
    std::string RepairTime, RepairCredits, RepairGas, RepairMetal, RepairCrystal;
    std::string PicUrl;
    bool CanStartUpg = false;
    bool UpgInProgress = false;
    std::string UpgTime, UpgCredits;
    std::string UpgMetal, UpgCrystal, UpgGas;
};
