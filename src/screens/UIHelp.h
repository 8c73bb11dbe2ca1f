// How to play: five pages, each a picture drawn from the board's own art with a title and a few
// lines, shown one at a time and paged by a swipe across the page, the arrow buttons or the arrow
// keys, with dots telling where the player is. Pages 1 to 4 belong to levels 1 to 4: each opens
// by itself on its level's first entry, once; page 5 (hints and shuffles) is where the dialog
// opens otherwise, from the pause dialog. Closing raises DelOnClose once for those who
// subscribed to that showing.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/DialogUI.h"


class UIHelp : public DialogUI {
public:
    static constexpr int PAGE_COUNT = 5;
    static constexpr int GENERAL_PAGE = 5;
    /// A swipe is a horizontal travel of this share of the screen's width.
    static constexpr float SWIPE_SHARE = 0.08f;

    /// Raised when the player closes the dialog; its subscribers are dropped then.
    Event<> DelOnClose;

    /// The help a level of the prologue shows on its first entry: when it is due (levels 1 to 4,
    /// not yet shown, prologue not complete) the dialog opens on the level's page and `onClosed`
    /// runs when the player closes it. Returns whether it opened; the caller keeps the clock
    /// stopped until then.
    static bool ShowForFirstEntry(int levelID, std::function<void()> onClosed);

    void OnAwake() override;
    void OnStart() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnUpdate() override;
    void Listen() override;
    void StopListening() override;

    void OnClickExit();
    void OnClickNext() { ShowPage(_page + 1, +1); }
    void OnClickPrev() { ShowPage(_page - 1, -1); }

    /// The page shown, 1 to 5.
    int CurrentPage() const { return _page; }
    /// A page whose picture is missing shows its text alone.
    bool PageHasPicture(int page) const;

protected:
    /// {"texts": {"TransHelp_1/Text_Title": "Free tiles", …} (node path below the root → text
    ///  key), "pictures": ["Help/Page1", …] (one per page)}
    void OnConfigure(const nlohmann::json& values) override;

private:
    void ShowPage(int page, int direction);
    void Swipe();

    std::array<Ref<Node>, PAGE_COUNT> _pages;
    std::array<Ref<ui::Image>, PAGE_COUNT> _pictures;
    std::vector<Ref<ui::Image>> _dots;
    Ref<Node> _scroll;
    Ref<ui::Button> _btnExit, _btnPrev, _btnNext;
    std::vector<std::pair<std::string, std::string>> _texts;  // node path, key
    std::vector<std::string> _picturePaths;
    int _page = GENERAL_PAGE;
    bool _pressed = false;
    Vector2 _pressPoint;
    TweenPtr _slide;
};
