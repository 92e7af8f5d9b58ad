#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Scheduler.h"

namespace kv {
class Image;
class Node;
class Text;
}  // namespace kv

// One row of the planet list: name and coordinates, picture, storage fill, own or team
// background, ozone and attack markers; a tap opens that planet. The row stands for the planet at
// its position among the container's children, taken when it starts. A row whose planet is gone
// (the list shrank) removes itself instead of reading past the list. The row carries its planet's
// id in its name (Planet_123), so that a script or a bug report can point at it.
class CreatePlanet : public kv::Behaviour {
public:
    static constexpr double kRefreshSeconds = 10;
    // Planets with this in their name get no visible row.
    static constexpr const char* kHiddenName = "Nebula";
    static constexpr const char* kRowName = "Planet";

    void onCreate() override;
    void onStart() override;
    void onShow() override;
    void onHide() override;

    int i = -1;
    std::string bg = "images/ui/planet_row_bg";
    std::string teamBg = "images/ui/planet_row_team_bg";

    // "Planet_" and the id, with any character other than letters, digits and '-' as '-'.
    static std::string rowName(const std::string& planetId);

    void onClick();
    void RefreshInfo();
    void DynamicPlanetInfo();

private:
    void startRefresh(double delay);
    int planetIndex() const;

    kv::Text* m_text = nullptr;
    kv::Image* m_panel = nullptr;
    kv::Text* m_storage = nullptr;
    kv::Node* m_ozoneWarning = nullptr;
    kv::Node* m_attacks = nullptr;
    kv::Image* m_picture = nullptr;
    kv::Scheduler::Id m_refresh = 0;
};
