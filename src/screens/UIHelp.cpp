/*
 * Runs the paged help dialog: JSON values supply text keys and picture paths, waking binds the
 * nodes, and starting fills them in. Buttons, arrow keys and swipes all end in ShowPage, which
 * checks the range, so callers may ask for a page past either end. Showing the dialog picks its
 * page from the current level's first-entry flag and uses that flag up. OnConfigure has to come
 * before OnStart, the one reader of the configured lists.
 */
#include "screens/UIHelp.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/LanguageModel.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/References.h"
#include "engine/ui/Text.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "services/AdManager.h"

namespace {
const Color DOT_CURRENT{0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f, 1};
const Color DOT_OTHER{0xC8 / 255.0f, 0xC2 / 255.0f, 0xB8 / 255.0f, 1};
constexpr float SLIDE_DISTANCE = 260;  // canvas units a new page slides in from
constexpr float SLIDE_SECONDS = 0.25f;
}  // namespace

// Both fields are optional, and an absent one leaves its list empty; a field of the wrong shape
// throws std::invalid_argument.
void UIHelp::OnConfigure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"texts", "pictures"});
    if (auto it = values.find("texts"); it != values.end()) {
        if (!it->is_object()) throw std::invalid_argument("field 'texts': an object of node path → text key");
        for (const auto& [path, key] : it->items()) {
            if (!key.is_string()) throw std::invalid_argument("field 'texts': the key of " + path + " must be a string");
            _texts.emplace_back(path, key.get<std::string>());
        }
    }
    if (auto it = values.find("pictures"); it != values.end()) {
        // OnStart gives path i to page i + 1, so the list needs one entry per page: four paths are
        // refused rather than leaving page 5 unmatched.
        if (!it->is_array() || it->size() != PAGE_COUNT)
            throw std::invalid_argument("field 'pictures': a list of " + std::to_string(PAGE_COUNT) + " sprite paths");
        for (const auto& path : *it) {
            if (!path.is_string()) throw std::invalid_argument("field 'pictures': sprite paths are strings");
            _picturePaths.push_back(path.get<std::string>());
        }
    }
}

void UIHelp::OnAwake() {
    SetUpDialog();
    // The exit button is searched below the dialog's own node.
    _btnExit = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(&GetNode(), "Button_Exit");
    if (!_btnExit) throw std::runtime_error("the help dialog needs Button_Exit");
    // The arrows are optional, unlike the exit button and the page container, so later uses test
    // Live() first.
    _btnPrev = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(Root(), "Button_Prev");
    _btnNext = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(Root(), "Button_Next");
    _scroll = NodeUtil::FindTheChildNode(Root(), "Container_Pages");
    if (!_scroll) throw std::runtime_error("the help dialog needs Container_Pages");
    // Node names count from 1 and the arrays from 0: TransHelp_1 goes to index 0. A missing page
    // throws, which is why ShowPage uses the page's node without a null test; a missing Image_Art
    // is tolerated.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        Node* page = NodeUtil::FindTheChildNode(_scroll.Live(), "TransHelp_" + std::to_string(i + 1));
        if (!page) throw std::runtime_error("the help dialog needs the page TransHelp_" + std::to_string(i + 1));
        _pages[static_cast<std::size_t>(i)] = page;
        _pictures[static_cast<std::size_t>(i)] = NodeUtil::GetTheChildNodeComponetScripts<ui::Image>(page, "Image_Art");
    }
    // Children without an Image are skipped, so a dot's index counts images, and image i lights up
    // for page i + 1.
    if (Node* dots = NodeUtil::FindTheChildNode(Root(), "Container_Dots"))
        for (std::size_t i = 0; i < dots->ChildCount(); ++i)
            if (auto* dot = dots->GetChild(i)->GetComponent<ui::Image>()) _dots.emplace_back(dot);
}

void UIHelp::OnStart() {
    // The texts are filled once for the dialog's whole life.
    const LanguageModel& texts = LanguageModel::Instance();
    for (const auto& [path, key] : _texts) {
        Node* node = ui::References::FindPath(*Root(), path);
        ui::Text* text = node ? node->GetComponent<ui::Text>() : nullptr;
        // A wrong path costs only its own text: it is logged and the loop goes on.
        if (!text) {
            Log::Error("UIHelp: no text at '" + path + "' for \"" + key + "\"");
            continue;
        }
        text->SetText(texts.GetString(key));
    }
    // A page without its picture still teaches with its text; the miss is told once.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        ui::Image* picture = _pictures[static_cast<std::size_t>(i)].Live();
        if (!picture) continue;
        // With no pictures configured the path is empty, which skips the load and ends in the same
        // branch as a sprite that could not be loaded.
        const std::string path = i < static_cast<int>(_picturePaths.size()) ? _picturePaths[static_cast<std::size_t>(i)] : "";
        std::shared_ptr<const Sprite> sprite = path.empty() ? nullptr : Resources::LoadSprite(path);
        if (sprite) {
            picture->SetSprite(sprite);
            continue;
        }
        picture->GetNode().SetActive(false);
        Log::Error("UIHelp: page " + std::to_string(i + 1) + " has no picture" + (path.empty() ? "" : " at '" + path + "'") +
                     "; it shows its text alone");
    }
}

bool UIHelp::PageHasPicture(int page) const {
    if (page < 1 || page > PAGE_COUNT) return false;
    ui::Image* picture = _pictures[static_cast<std::size_t>(page - 1)].Live();
    // OnStart switches off the node of a picture that did not load, and the ActiveSelf test picks
    // that up.
    return picture && picture->GetNode().ActiveSelf() && picture->GetSprite();
}

void UIHelp::OnEnabled(bool replay) { EnterDialog(replay); }

void UIHelp::OnDisabled(bool freeze) {
    ExitDialog(freeze);
    // A press whose release falls after the dialog is disabled must not count as a swipe at the
    // next showing.
    _pressed = false;
}

void UIHelp::Listen() {
    // OnAwake throws without the exit button, so it alone needs no test here.
    _btnExit->AddListener(Action(&UIHelp::OnClickExit));
    if (_btnPrev.Live()) _btnPrev->AddListener(Action(&UIHelp::OnClickPrev));
    if (_btnNext.Live()) _btnNext->AddListener(Action(&UIHelp::OnClickNext));
}

void UIHelp::StopListening() {
    for (auto* button : {_btnExit.Live(), _btnPrev.Live(), _btnNext.Live()})
        if (button) button->RemoveAllListeners();
}

void UIHelp::OnShow() {
    PlayEntrance();
    for (auto& page : _pages)
        if (page.Live()) page->SetActive(false);
    int level = DataModel::Instance().CurrentLevel();
    DataModel2& state = DataModel2::Instance();
    int page = GENERAL_PAGE;
    // Taking the flag here makes the level's page appear once; the next opening on that level
    // falls back to GENERAL_PAGE.
    if (state.IsFirstInLevel(level)) {
        page = level;
        state.SetNotFirtstIn(level);
    }
    // Zero matches no page. Otherwise reopening on the page shown last would return early from
    // ShowPage, with that page still hidden by the loop above.
    _page = 0;
    ShowPage(page, 0);
    AnimationManager::Restart(_animations, "In");
}

void UIHelp::ShowPage(int page, int direction) {
    // This check bounds all paging: Next on page 5 asks for 6 and Previous on page 1 asks for 0,
    // and both do nothing.
    if (page < 1 || page > PAGE_COUNT || page == _page) return;
    if (_page >= 1)
        if (Node* old = _pages[static_cast<std::size_t>(_page - 1)].Live()) old->SetActive(false);
    _page = page;
    Node* shown = _pages[static_cast<std::size_t>(page - 1)].Live();
    shown->SetActive(true);
    auto& rect = ui::RectTransform::Of(*shown);
    // The old slide is stopped before the position is reset, as its next step would move its page
    // again. The reset also recentres a page that was left halfway through an earlier slide.
    if (_slide) _slide->Kill();
    _slide = nullptr;
    rect.SetAnchoredPosition({0, 0});
    if (direction != 0) {
        // The new page slides in from the side the player swiped towards.
        ui::RectTransform* r = &rect;
        // Direction +1 starts the page at x = 260 and brings it to 0; direction -1 starts it at
        // -260.
        _slide = Tweens::FromTo([r](float x) { r->SetAnchoredPosition({x, 0}); }, SLIDE_DISTANCE * static_cast<float>(direction), 0.0f,
                                SLIDE_SECONDS);
        _slide->SetTarget(shown);
    }
    for (std::size_t i = 0; i < _dots.size(); ++i)
        if (ui::Image* dot = _dots[i].Live()) dot->SetColor(static_cast<int>(i) + 1 == page ? DOT_CURRENT : DOT_OTHER);
    if (_btnPrev.Live()) _btnPrev->GetNode().SetActive(page > 1);
    if (_btnNext.Live()) _btnNext->GetNode().SetActive(page < PAGE_COUNT);
}

void UIHelp::OnUpdate() {
    if (!IsShowing() || Leaving()) return;
    if (Input::GetKeyDown(Key::Right)) OnClickNext();
    if (Input::GetKeyDown(Key::Left)) OnClickPrev();
    Swipe();
}

void UIHelp::Swipe() {
    // The mouse, or the first finger: a press that starts on the page and travels sideways.
    bool down = false, up = false;
    Vector2 point;
    if (Input::TouchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        point = touch.position;
        down = touch.phase == TouchPhase::Began;
        up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    } else {
        point = Input::MousePosition();
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
    }
    // The press is judged where it starts: one that begins outside the page container is ignored
    // wherever it ends.
    if (down) {
        auto* rect = _scroll.Live() ? _scroll->GetComponent<ui::RectTransform>() : nullptr;
        _pressed = rect && rect->ContainsScreenPoint(point);
        _pressPoint = point;
    }
    if (!up || !_pressed) return;
    // Cleared before the distance test, so one press turns at most one page.
    _pressed = false;
    float dx = point.x - _pressPoint.x, dy = point.y - _pressPoint.y;
    // On a screen 1000 wide the travel must reach 80. With dx = -100 and dy = 30 the next page
    // opens; with dy = 140 the move is mostly vertical and is dropped.
    if (std::fabs(dx) < SWIPE_SHARE * static_cast<float>(Screen::Width()) || std::fabs(dx) < std::fabs(dy)) return;
    if (dx < 0) OnClickNext();
    else OnClickPrev();
}

void UIHelp::OnClickExit() {
    // A second click during the leaving animation would otherwise start the exit again.
    if (Leaving()) return;
    if (DelOnClose.HasSubscribers()) {
        DelOnClose.Raise();
        // Subscribers belong to one showing, so a later close must not run them again.
        DelOnClose.Clear();
    }
    AdManager::Instance().DOT_EVENT("UI_HTP_CLOSE");
    Leave([this] { CloseSelf(); });
}

bool UIHelp::ShowForFirstEntry(int levelID, std::function<void()> onClosed) {
    // The flag is tested before Show because OnShow clears it. OnShow takes its page from
    // DataModel's current level, not from levelID, so the two should already agree when this is
    // called.
    if (!ChapterDataModel::Instance().NeedPrologue() || !DataModel2::Instance().IsFirstInLevel(levelID)) return false;
    auto* help = dynamic_cast<UIHelp*>(UIManager::Instance().Show(DataModel::UI::UI_HELP));
    if (!help) return false;
    // Subscribed only once the dialog exists: after a false return onClosed will not run, and the
    // caller must carry on by itself.
    help->DelOnClose.Subscribe(std::move(onClosed));
    return true;
}
