// A level cell of the level list: a tile with the level's number, its caption and three small
// stars, the level's name under it, the frontier level ringed in gold, a locked level dimmed under
// a padlock, its name hidden with the rest until it opens. Tapping an
// open level starts it; a locked one only clicks (and its padlock shakes). The recycling list
// re-targets the cell through UpdateLevelInfo.
#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/TweenAnimation.h"
#include "screens/RefsComponent.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class UILevelBtnClick : public RefsComponent {
public:
    bool IsLock() const { return _isLock; }
    /// Shows the content while the level can be played (always in debug mode), else the padlock.
    void SetIsLock(bool isLock);
    /// Shows level `level` (its 1-based place in the levels index).
    void UpdateLevelInfo(int level);
    void OnClickLevelBtn();
    /// The level this cell starts (0 while it shows no level).
    int LevelID() const { return _levelID; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The name's largest and smallest sizes (canvas units): the smallest type the game reads
    /// well at, so a longer name ends in an ellipsis rather than shrinking.
    static constexpr int NAME_FONT_SIZE = 36, NAME_MIN_FONT_SIZE = 36;

private:
    void ShowName();

    Ref<ui::Button> seldBtn;
    Ref<ui::Image> checkImage;
    Ref<Node> lockObj, lockImage;
    std::shared_ptr<const Sprite> on, off, fullStarTitle, lessStarTitle, openBody, lockedBody;
    Ref<ui::Text> levelID, title, name;
    std::vector<Ref<ui::Image>> stars;
    Ref<ui::Image> titleImage, body;
    int _levelID = 0;
    bool _isLock = true;
    TweenPtr _refusal;
    EventToken _nameRead = 0;
    Ref<TweenAnimation> _glow;  // the frontier ring's pulse, if its template has one
};
