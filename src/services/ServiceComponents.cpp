/*
 * Must run before HouseVideoSpot::Open, whose template names this component.
 */
#include "services/ServiceComponents.h"

#include "engine/ComponentRegistry.h"
#include "services/HouseVideoSpot.h"

void RegisterServiceComponents() { ComponentRegistry::Register<HouseVideoSpot>("HouseVideoSpot"); }
