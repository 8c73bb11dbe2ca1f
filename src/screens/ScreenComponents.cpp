/*
 * Fills the component registry with pairs of a class and the string that templates use for it.
 * Besides whole screens, the list holds parts that sit on cells, such as the scroll callbacks and
 * the click handlers, and the PauseOnLeave helper. It has to run before a template naming one of
 * these classes is built.
 */
#include "screens/ScreenComponents.h"

#include "engine/ComponentRegistry.h"
#include "screens/InitOnStartChapter.h"
#include "screens/PauseOnLeave.h"
#include "screens/ScrollIndexCallback3.h"
#include "screens/ScrollIndexCallback4.h"
#include "screens/UIChapterBtnClick.h"
#include "screens/UIConfirm.h"
#include "screens/UIHelp.h"
#include "screens/UILevelBtnClick.h"
#include "screens/UILevels.h"
#include "screens/UIGame.h"
#include "screens/UIMain.h"
#include "screens/UIMessage.h"
#include "screens/UIMission.h"
#include "screens/UIMissionBtnClick.h"
#include "screens/UINoAds.h"
#include "screens/UIPause.h"
#include "screens/UIRate.h"
#include "screens/UISetting.h"
#include "screens/UIResult.h"
#include "screens/UIStuck.h"

// The string is separate from the type, so renaming a class does not change what templates must
// write. A new entry needs its header included above, since the template argument must be a known
// type.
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
    ComponentRegistry::Register<UIPause>("UIPause");
    ComponentRegistry::Register<UISetting>("UISetting");
    ComponentRegistry::Register<UIMission>("UIMission");
    ComponentRegistry::Register<UIMissionBtnClick>("UIMissionBtnClick");
    ComponentRegistry::Register<UIConfirm>("UIConfirm");
    ComponentRegistry::Register<UIHelp>("UIHelp");
    ComponentRegistry::Register<PauseOnLeave>("PauseOnLeave");
    ComponentRegistry::Register<UIResult>("UIResult");
    ComponentRegistry::Register<UIGame>("UIGame");
}
