/*
 * Takes just the target planet's id from the entry, as text.
 */
#include "shell/Attack.h"

Attack::Attack(const kv::JsonValue& entry) : m_dePlanetId(entry["de_pl_id"].text()) {}
