// A chapter card of the chapter list: the chapter's name; while locked, a padlock and what opens
// it; once open, the stars collected as a count, a bar and a percentage, a pin on the chapter that
// holds the frontier level, and a "new" badge with a pulsing hand on a chapter just opened. Tapping
// an open chapter asks the level select to fade to its levels. The recycling list re-targets the
// card through UpdateChapInfo.
#pragma once

#include <memory>
#include <vector>

#include "data/Chapter.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "screens/RefsComponent.h"

namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui

class UIChapterBtnClick : public RefsComponent {
public:
    static constexpr int LOCKED_TITLE_SIZE = 80, OPEN_TITLE_SIZE = 70;

    bool IsLock() const { return _isLock; }
    /// Shows the locked content (unless in debug mode) or the open content.
    void SetIsLock(bool isLock);
    /// Shows chapter `chapID` (its index in the chapter list).
    void UpdateChapInfo(int chapID);
    /// Sets the texts that depend only on the chapter, once per chapter shown.
    void InitLock();
    void OnClickChapterBtn();
    int ChapID() const { return _chapID; }
    /// The hand's endless pulse while the badge shows.
    const TweenPtr& HandPulse() const { return _handTween; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// {"unlockTitle": colour, "lockTitle": colour}
    void OnConfigure(const nlohmann::json& values) override;

private:
    /// The "new" badge and the pulsing hand, shown or taken away.
    void ShowBadge(bool show);
    void StopHand();

    Ref<ui::Slider> slider;
    Ref<ui::Button> seldBtn;
    Ref<ui::Text> title, percent;
    Ref<ui::Image> checkImage, newImage, starCondImage, handImage;
    Ref<Node> lockObj, unlockObj;
    Color unlockTitle = Color::White(), lockTitle = Color::White();
    Ref<ui::Image> titleImage, progressImage, emblem;
    std::shared_ptr<const Sprite> fullStarTitle, fullStarProgress, lessStarTitle, lessStarProgress;
    std::vector<std::shared_ptr<const Sprite>> _emblems;  // one picture per chapter, repeating

    int _chapID = -1;
    bool _isInit = false;
    bool _isLock = true;
    int _totalStars = 0;
    int _currentChapter = -1;  // the chapter the texts were set up for
    Ref<ui::Text> _textUnlockcondition, _textCurrentStarNum;
    float _conditionX = 0, _starLeft = 0;  // where the condition starts beside its star, and without
    TweenPtr _handTween;
};
