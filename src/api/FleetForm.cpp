/*
 * Builds the fields of a fleet order out of SendInput. sendFields() has wholeNumber() check the
 * numeric texts, clampCargo() cut the load to the cargo space, and shipField() and
 * commanderShipField() write the ship lists as text; it yields either the whole set of fields or
 * nothing. The functions keep no state between calls.
 */
#include "api/FleetForm.h"

#include <algorithm>
#include <charconv>

// An existing key keeps its place and only its value changes; a new one goes to the end.
void setEntry(OrderedTextMap& map, const std::string& key, const std::string& value)
{
    for (auto& entry : map)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    map.emplace_back(key, value);
}

std::optional<long long> FleetForm::wholeNumber(std::string_view text)
{
    // from_chars() takes a minus but no plus, so one plus is stripped here: "+5" gives 5, while
    // "+-5" and "++5" are refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: an overflow sets `error`, while "12a" reads 12 without error and
    // stops short of the end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FleetForm::shipField(const std::string& raceId, const OrderedTextMap& ships)
{
    // For race 1, ships 202 and 203 with counts 5 and 7 give {"1": {"202":"5","203":"7"}}; no
    // ships give {"1": {}}.
    std::string field = "{\"" + raceId + "\": {";
    bool first = true;
    for (const auto& [id, count] : ships) {
        if (!first) field += ',';
        first = false;
        field += '"' + id + "\":\"" + count + '"';
    }
    return field + "}}";
}

std::string FleetForm::commanderShipField(const OrderedTextMap& map, bool commaAfterEach)
{
    std::string field = "{";
    for (const auto& [key, value] : map) {
        field += key + ":" + value;
        if (commaAfterEach) field += ',';
    }
    return field + "}";
}

FleetCargo FleetForm::clampCargo(long long capacity, long long metal, long long crystal, long long gas)
{
    FleetCargo sent;
    // Also keeps the bounds of std::clamp() in order: `left` starts above 0 and never drops below
    // it.
    if (capacity <= 0) return sent;
    long long left = capacity;
    auto take = [&left](long long asked) {
        long long amount = std::clamp(asked, 0LL, left);
        left -= amount;
        return amount;
    };
    // The order is the priority: a capacity of 1000 and requests for 600, 600 and 100 give 600,
    // 400 and 0. A negative request counts as 0.
    sent.metal = take(metal);
    sent.crystal = take(crystal);
    sent.gas = take(gas);
    return sent;
}

std::optional<kv::FormFields> FleetForm::sendFields(const SendInput& in)
{
    auto planet = wholeNumber(in.planetId);
    auto metal = wholeNumber(in.metal);
    auto crystal = wholeNumber(in.crystal);
    auto gas = wholeNumber(in.gas);
    auto speed = wholeNumber(in.values.speed);
    if (!planet || !metal || !crystal || !gas || !speed) return std::nullopt;
    FleetCargo cargo = clampCargo(in.values.cargoSpace, *metal, *crystal, *gas);
    auto coordinate = [&in](std::size_t k) { return k < in.coordinates.size() ? in.coordinates[k] : std::string(); };
    // Numbers go out in plain form, "+7" as "7", and the speed is divided by ten with the
    // remainder dropped: 100 gives 10, 95 gives 9.
    return kv::FormFields{{"game_id", in.gameId},
                          {"world_id", in.world},
                          {"planet_id", std::to_string(*planet)},
                          {"ship", shipField(in.raceId, in.ships)},
                          {"commanderShip", commanderShipField(in.commanderShip, false)},
                          {"type", in.type},
                          {"c1", coordinate(0)},
                          {"c2", coordinate(1)},
                          {"c3", coordinate(2)},
                          {"speed", std::to_string(*speed / 10)},
                          {"speed_motivation", in.values.chosenSpeedMot},
                          {"metal", std::to_string(cargo.metal)},
                          {"crystal", std::to_string(cargo.crystal)},
                          {"gas", std::to_string(cargo.gas)},
                          {"scrap", "0"},
                          {"battle_rounds", "12"},
                          {"scrap_motivation", "0"},
                          {"flight_hours", std::to_string(in.values.missionHr)},
                          {"flight_minutes", std::to_string(in.values.missionMin)}};
}
