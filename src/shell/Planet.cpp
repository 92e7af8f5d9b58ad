/*
 * Turns a planet list reply into Planet records. buildPlanetList empties the caller's list, caps
 * the number of records and calls fromJson on each, which reads the values key by key and derives
 * the fill ratios from them. A value that cannot be read throws, which ends the whole build and
 * not just that planet.
 */
#include "shell/Planet.h"

#include <limits>

#include "shell/ListCap.h"

namespace {

// Reads 64 bits first and checks the range before narrowing, so 3000000000 throws instead of
// wrapping to a negative int.
int wholeNumber(const kv::JsonValue& object, const char* key)
{
    long long value = object[key].asInt();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw kv::JsonReadError(std::string("planet key '") + key + "' is out of range");
    return static_cast<int>(value);
}

// Floating division on purpose: a zero maximum gives an infinite ratio (0 / 0 not-a-number), so a
// planet with no storage yet never fails to build.
double ratio(int amount, const kv::JsonValue& object, const char* key)
{
    return static_cast<double>(amount) / object[key].asDouble();
}

}  // namespace

Planet Planet::fromJson(const kv::JsonValue& object)
{
    if (!object.isObject()) throw kv::JsonReadError("planet entry is not an object");
    Planet planet;
    // The nameless planet is still returned, so buildPlanetList appends it and it takes up a row.
    if (!object.has("name")) return planet;
    planet.name = object["name"].text();
    planet.pictureId = object["picture"].text();
    planet.ozone = wholeNumber(object, "ozone");
    planet.id = object["id"].text();
    planet.metal = wholeNumber(object, "metal");
    planet.crystal = wholeNumber(object, "crystal");
    planet.gas = wholeNumber(object, "gas");
    planet.pop = wholeNumber(object, "pop");
    planet.popUsed = wholeNumber(object, "pop_used");
    planet.defPopUsed = wholeNumber(object, "defence_pop_used");
    planet.energy = wholeNumber(object, "free_energy");
    planet.recycle = wholeNumber(object, "recycle");
    planet.coordinates[0] = static_cast<float>(wholeNumber(object, "c1"));
    planet.coordinates[1] = static_cast<float>(wholeNumber(object, "c2"));
    planet.coordinates[2] = static_cast<float>(wholeNumber(object, "c3"));
    planet.storage = static_cast<float>(object["storage_used_percent"].asDouble());
    planet.ozoneProblem = object["ozone_problem"].asBool();
    planet.ozoneWarning = object["ozone_warning"].asBool();
    planet.IsTeam = wholeNumber(object, "is_team");
    // These are fractions, not percentages: metal 500 with max_metal 2000 gives 0.25. Nothing
    // limits them to 1.
    planet.metalPercent = ratio(planet.metal, object, "max_metal");
    planet.crystalPercent = ratio(planet.crystal, object, "max_crystal");
    planet.gasPercent = ratio(planet.gas, object, "max_gas");
    // Both population ratios divide by the same "pop" value, one for the population used and one
    // for the defence share.
    planet.popUsedPercent = ratio(planet.popUsed, object, "pop");
    planet.defPopPercent = ratio(planet.defPopUsed, object, "pop");
    return planet;
}

std::string Planet::coordinatesText() const
{
    // Goes through a whole number because to_string on a float would print "3.000000"; coordinates
    // 1, 42 and 7 give "1:42:7".
    auto whole = [](float value) { return std::to_string(static_cast<long long>(value)); };
    return whole(coordinates[0]) + ":" + whole(coordinates[1]) + ":" + whole(coordinates[2]);
}

std::size_t buildPlanetList(const kv::JsonValue& reply, std::vector<Planet>& planets)
{
    // Cleared before the reply is checked, so a reply of the wrong kind leaves an empty list and
    // not the old planets.
    planets.clear();
    if (reply.isArray()) return 0;
    if (!reply.isObject()) throw kv::JsonReadError("planet list reply is neither an object nor an array");
    std::size_t kept = ListCap::rows(reply.count());
    planets.reserve(kept);
    // Appending one built planet at a time: a failure leaves only whole planets in the list.
    for (std::size_t k = 0; k < kept; ++k) planets.push_back(Planet::fromJson(reply.at(k)));
    // With 620 records, 500 are kept and 120 is returned, the count ListCap::showNote takes.
    return reply.count() - kept;
}
