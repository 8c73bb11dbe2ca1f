/*
 * Adds the engine's own components first, then the two game components by template name, then
 * those of the services.
 */
#include "app/GameComponents.h"

#include "board/CardConfig.h"
#include "camera/CameraController.h"
#include "engine/ComponentRegistry.h"
#include "services/ServiceComponents.h"

void RegisterGameComponents() {
    RegisterEngineComponents();
    ComponentRegistry::Register<CardConfig>("CardConfig");
    ComponentRegistry::Register<CameraController>("CameraController");
    RegisterServiceComponents();
}
