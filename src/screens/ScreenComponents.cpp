#include "screens/ScreenComponents.h"

#include "engine/ComponentRegistry.h"
#include "screens/InitOnStartChapter.h"
#include "screens/ScrollIndexCallback3.h"
#include "screens/ScrollIndexCallback4.h"
#include "screens/UIChapterBtnClick.h"
#include "screens/UILevelBtnClick.h"
#include "screens/UILevels.h"
#include "screens/UIMain.h"
#include "screens/UIMessage.h"
#include "screens/UINoAds.h"
#include "screens/UIRate.h"
#include "screens/UIStuck.h"

void RegisterScreenComponents() {
    ComponentRegistry::Register<UIMain>("UIMain");
    ComponentRegistry::Register<UIMessage>("UIMessage");
    ComponentRegistry::Register<UILevels>("UILevels");
    ComponentRegistry::Register<UILevelBtnClick>("UILevelBtnClick");
    ComponentRegistry::Register<ScrollIndexCallback3>("ScrollIndexCallback3");
    ComponentRegistry::Register<UIChapterBtnClick>("UIChapterBtnClick");
    ComponentRegistry::Register<ScrollIndexCallback4>("ScrollIndexCallback4");
    ComponentRegistry::Register<InitOnStartChapter>("InitOnStartChapter");
    ComponentRegistry::Register<UIStuck>("UIStuck");
    ComponentRegistry::Register<UINoAds>("UINoAds");
    ComponentRegistry::Register<UIRate>("UIRate");
}
