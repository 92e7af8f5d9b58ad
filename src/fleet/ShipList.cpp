// Interim: the ship record and its calls are not on this branch yet.
#include "fleet/ShipList.h"

void ShipList::fetch(const std::string&, CallbackEventHandler, CallbackEventHandler) {}
std::size_t ShipList::take(const kv::JsonValue&) { return 0; }
void ShipList::takeCommanderShips(const kv::JsonValue&) {}
bool ShipList::hasAvailable(int) { return false; }
long long ShipList::capacity() { return 0; }
long long ShipList::addCargo(long long total, long long, long long) { return total; }
