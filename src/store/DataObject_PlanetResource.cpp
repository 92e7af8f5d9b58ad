/*
 * Makes a planet row tappable if its node has a button; a tap hands planetID to the store view, if
 * one exists.
 */
#include "store/DataObject_PlanetResource.h"

#include "platform/Node.h"
#include "store/Storeview_Parent.h"

void DataObject_PlanetResource::onCreate()
{
    planetInfo = require<kv::Text>("planetInfo");
    if (node().button()) wire(node().button(), [this] { chooseThisPlanet(); });
}

void DataObject_PlanetResource::chooseThisPlanet()
{
    if (Storeview_Parent::instance) Storeview_Parent::instance->selectPlanetForPackage(planetID);
}
