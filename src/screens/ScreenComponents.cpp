#include "screens/ScreenComponents.h"

#include "engine/ComponentRegistry.h"
#include "screens/UIMain.h"
#include "screens/UIMessage.h"

void RegisterScreenComponents() {
    ComponentRegistry::Register<UIMain>("UIMain");
    ComponentRegistry::Register<UIMessage>("UIMessage");
}
