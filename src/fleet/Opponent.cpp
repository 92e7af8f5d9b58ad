/*
 * Copies one search result out of its JSON object, all as text.
 */
#include "fleet/Opponent.h"

Opponent::Opponent(const kv::JsonValue& response)
    : Name(response["player_name"].text()),
      Coordinates{response["c1"].text(), response["c2"].text(), response["c3"].text()},
      score(response["player_points"].text())
{
}
