/*
 * Maps what stands at a position to its mission buttons, and a button number back to its mission.
 * The tables have static storage, so the spans that of hands out stay valid for the whole run.
 * Both methods read the same tables, which keeps each caption with its mission.
 */
#include "fleet/GalaxyMissions.h"

#include <array>

#include "shell/LanguageManager.h"

namespace {

using Button = GalaxyMissions::Button;

constexpr std::array<Button, 4> kEnemy = {{{attack, textId("Attack")},
                                           {pirate, textId("Pirate")},
                                           {recycle, textId("Recycle")},
                                           {espionage, textId("Espion.")}}};
constexpr std::array<Button, 2> kOwn = {{{station, textId("Station")}, {transport, textId("Transp.")}}};
// The base's espionage shows beside its attack at once.
constexpr std::array<Button, 3> kRenegade = {
    {{renegadeAttack, textId("Attack")}, {renegadeEspionage, textId("Espion.")}, {recycle, textId("Recycle")}}};
constexpr std::array<Button, 1> kAsteroid = {{{astroploation, textId("Astrop.")}}};
constexpr std::array<Button, 1> kEmpty = {{{colonize, textId("Colonize")}}};

}  // namespace

GalaxyMissions::Offer GalaxyMissions::of(GalaxyObject object)
{
    switch (object) {
        case planetEnemy:
            return {kEnemy, 1};
        case planetPlayer:
            return {kOwn, 1};
        case renegade:
            // Two of three show at once, so hasMore is 3 > 2 and recycling waits for "more".
            return {kRenegade, 2};
        case asteroid:
            return {kAsteroid, 1};
        case empty:
            return {kEmpty, 1};
        case sun:
            break;
    }
    return {};
}

std::optional<MissionType> GalaxyMissions::mission(GalaxyObject object, int button)
{
    Offer offer = of(object);
    // Buttons count from 1: 0 must not reach index -1, and a sun, with no buttons, refuses every
    // number.
    if (button < 1 || static_cast<std::size_t>(button) > offer.buttons.size()) return std::nullopt;
    return offer.buttons[button - 1].mission;
}
