/*
 * Runs the display over a level: it finds and checks its widgets once, subscribes to the board and
 * the data models while enabled, and resets itself in OnShow from the current level's data.
 * OnUpdate then hands frame time to Advance, which moves the clock, drops stars and drains the
 * combo gauge, and ends by asking for the next frame that will look different. Events come in
 * beside that loop and change the same fields, such as _comboLeftTime and the stars' active flags.
 * Those flags are the score: CollectStarData counts them when the level is over.
 */
#include "screens/UIGame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "framework/TextFit.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"
#include "screens/OptionalScreen.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"

using Text = VantorFramework::CSExtention;

namespace {
constexpr Vector2 kBannerStart{-1500, -517};  // off the left edge, under the top bar
constexpr float kBannerIn = 0, kBannerOut = -1000;
constexpr Vector2 kRewardStart{-46, 803};
constexpr float kRewardDelay = 0.8f, kRewardFlight = 1;

std::string Localised(const std::string& text) { return LanguageModel::Instance().GetString(text); }
void Click() { AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK); }
/// "ITEMS_CHR01:LEVEL0012" with what was tapped.
void ItemEvent(const char* what) {
    AdManager::Instance().DOT_EVENT("ITEMS_" + AdManager::LevelLabel(DataModel::Instance().CurrentLevel()), what);
}
/// "MM:SS" of a time's whole minutes and whole seconds.
std::string MinutesSeconds(float seconds) {
    // Negative times count as zero. 125.7 gives 2 minutes and 5 seconds, so "02:05"; 3725 gives
    // "62:05", as there is no hours part.
    seconds = std::max(0.0f, seconds);
    int minutes = static_cast<int>(std::floor(seconds / 60));
    int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return Text::FormatWith("{0:00}:{1:00}", minutes, rest);
}
}  // namespace

// [SECTION] Stars and clock

int UIGame::StarsAt(float gameTime, int fullStarTime) {
    // With a full-star time of 60 the three-star limit is 48: 48 seconds still earns 3, 48.5 earns
    // 2, 60 earns 2 and 61 earns 1. Advance has to compare the same way, or the star bar would
    // disagree with this result.
    const float full = static_cast<float>(fullStarTime);
    if (gameTime <= THREE_STAR_SHARE * full) return 3;
    if (gameTime <= full) return 2;
    return 1;
}

std::string UIGame::ClockText(float seconds) { return MinutesSeconds(seconds); }

std::string UIGame::TargetText(int fullStarTime, bool threeStars) {
    const float full = static_cast<float>(fullStarTime);
    // Both times go to the formatter and the chosen pattern picks one: for 60 it is 00:48 while
    // the third star stands and 01:00 after.
    std::string fullText = MinutesSeconds(full), threeText = MinutesSeconds(THREE_STAR_SHARE * full);
    const char* format = threeStars ? "<color=yellow>IN {1}</color>" : "<color=white>IN {0}</color>";
    return Localised(Text::FormatWith(format, fullText, threeText));
}

// [SECTION] Creation, enabling and showing

void UIGame::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.uiNodeType = UINodeTypeEnum::Fixed;
    kind.uiShowMode = UIShowModeEnum::Parallel;
    kind.isClearPopUp = true;
    kind.uiTransparent = UITransparentEnum::Penetrating;

    Node& root = GetNode();
    Node& top = ScreenNodes::Require(root, "Canvas_Top");
    Node& bottom = ScreenNodes::Require(root, "Canvas_Bottom");
    ScreenNodes::Require(root, "Canvas_Top_X").SetActive(false);
    ScreenNodes::Require(root, "Canvas_Bottom_X").SetActive(false);
    _top = &top;
    _bottom = &bottom;
    _animPlus = 0;
    Node& dynamic = ScreenNodes::Require(top, "Canvas_Dynamic");
    _txtLevelID = &ScreenNodes::Require<ui::Text>(top, "Text_Level", "Text");
    _txtLevelName = &ScreenNodes::Require<ui::Text>(top, "Text_LevelName", "Text");
    _txtFulleTime = &ScreenNodes::Require<ui::Text>(top, "Text_FullTime", "Text");
    _txtGameTime = &ScreenNodes::Require<ui::Text>(dynamic, "Text_PlayTime", "Text");
    Node& banner = ScreenNodes::Require(top, "Container_Banner");
    _transMission = &banner;
    _txtQuest = &ScreenNodes::Require<ui::Text>(banner, "Text_Quest", "Text");
    _txtMissionName = &ScreenNodes::Require<ui::Text>(banner, "Text_MissionName", "Text");
    _imgCombo = &ScreenNodes::Require<ui::Image>(top, "Image_Combo", "Image");
    _imageComboRatio = &ScreenNodes::Require<ui::Image>(dynamic, "Image_TimeCombo", "Image");
    Node& starBar = ScreenNodes::Require(top, "Container_StarBar");
    for (std::size_t i = 0; i < starBar.ChildCount(); ++i) _allStarList.emplace_back(starBar.GetChild(i));
    // Advance indexes stars 1 and 2 without a range check, so a shorter bar has to fail here.
    if (_allStarList.size() < 3) throw std::runtime_error(root.Name() + ": 'Container_StarBar' needs three stars");
    _btnPause = &ScreenNodes::Require<ui::Button>(bottom, "Button_Pause", "Button");
    _btnButtonPlayback = &ScreenNodes::Require<ui::Button>(bottom, "Image_Board_3", "Button");
    _btnHint = &ScreenNodes::Require<ui::Button>(bottom, "Button_Tips", "Button");
    _btnShuffle = &ScreenNodes::Require<ui::Button>(bottom, "Button_Shuffle", "Button");
    _btnMission = &ScreenNodes::Require<ui::Button>(bottom, "Button_Mission", "Button");
    _txtTipsNum = &ScreenNodes::Require<ui::Text>(bottom, "Text_Tips", "Text");
    _txtShuffle = &ScreenNodes::Require<ui::Text>(bottom, "Text_Shuffle", "Text");
    _imageMissionDot = &ScreenNodes::Require(bottom, "Image_Dot");
    _imgPlus1 = &ScreenNodes::Require(bottom, "Image_Board_1_plus");
    _imgPlus2 = &ScreenNodes::Require(bottom, "Image_Board_2_plus");
    // Taken before LayOutBottomBar moves anything: later layouts are computed from these template
    // places, not from where the buttons stand at the time. The five buttons must be assigned
    // above this line, since BottomButtons copies those fields.
    for (const Ref<ui::Button>& button : BottomButtons()) _barSlots.push_back(ui::RectTransform::Of(button->GetNode()).AnchoredPosition().x);

    _board = GetRefSprite("board");
    _hint = GetRefSprite("hint");
    _shuffle = GetRefSprite("shuffle");
    _comboList = GetRefSprites("comboList");
    // SetComboPicture clamps to the last index, which would be -1 for an empty list.
    if (_comboList.empty()) throw std::runtime_error(root.Name() + ": reference 'comboList' lists no sprite");
    _tipsImage = GetRefComponent<ui::Image>("tipsImage");
    _shuffleImage = GetRefComponent<ui::Image>("shuffleImage");
    _gangCanvas = GetRefNode("gangCanvas");
    _rateTips = GetRefNode("rateTips");
    _icon = GetRefComponent<ui::Image>("icon");
    _iconNum = GetRefComponent<ui::Text>("iconNum");
    if (!_tipsImage.Live() || !_shuffleImage.Live() || !_icon.Live() || !_iconNum.Live())
        throw std::runtime_error(root.Name() + ": the counter images, the reward icon and its text need their widgets");

    // The banner: in from the left, a pause, out to the left; kept and replayed.
    ui::RectTransform* rect = &ui::RectTransform::Of(banner);
    Ref<Node> bannerNode = &banner;
    auto setX = [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); };
    auto getX = [rect] { return rect->AnchoredPosition().x; };
    // One sequence serves mission and chapter banners: show and place off-screen, slide in for 0.5
    // seconds, rest for 1.5, slide out for 0.5, then hide and pause, 2.5 seconds in all. The first
    // callback resets the position, so a replay does not begin where the last one ended.
    _missionSq = Sequence::Create();
    _missionSq->AppendCallback([rect, bannerNode] {
        if (Node* n = bannerNode.Live()) n->SetActive(true);
        rect->SetAnchoredPosition(kBannerStart);
    });
    _missionSq->Append(Tweens::To(getX, setX, kBannerIn, 0.5f)->SetEase(Ease::OutBack));
    _missionSq->AppendInterval(1.5f);
    _missionSq->Append(Tweens::To(getX, setX, kBannerOut, 0.5f)->SetEase(Ease::InBack));
    // The callback is stored inside the sequence itself; a shared pointer there would make the
    // sequence own itself and never be freed.
    std::weak_ptr<Sequence> sequence = _missionSq;
    _missionSq->AppendCallback([sequence, bannerNode] {
        // Out of sight on a wide window too, where the left edge lies further out.
        if (Node* n = bannerNode.Live()) n->SetActive(false);
        if (auto s = sequence.lock()) s->Pause();
    });
    // Kept after it finishes so that ShowBanner can restart it, and paused so that nothing slides
    // in before a banner is asked for.
    _missionSq->SetAutoKill(false);
    _missionSq->Pause();
    banner.SetActive(false);

    _animations = AnimationManager::GetAllAnim(&root);
}

void UIGame::OnEnabled(bool replay) {
    // OnShow plays the entrance only while this is false and then sets it, so enabling with
    // replay, or showing twice in a row, does not play it again.
    _isFreeze = replay;
    _btnHint->AddListener([this] { OnClickHint(); });
    _btnPause->AddListener([this] { OnClickPause(); });
    _btnShuffle->AddListener([this] { OnClickShuffle(); });
    _btnMission->AddListener([this] { OnClickMission(); });
    _btnButtonPlayback->AddListener([this] { OnClickPlayBack(); });
    // Zero matches no usable canvas height, so the next call measures again; OnDisabled may have
    // cleared the camera's edges since the last report.
    _reportedCanvasHeight = 0;
    ReportCoveredEdges();

    CardManager& board = CardManager::Instance();
    DataModel& record = DataModel::Instance();
    MissionDataModel& missions = MissionDataModel::Instance();
    // The tokens are kept because OnDisabled needs them to unsubscribe; the handlers capture this
    // and must not outlive the screen.
    _gangToken = board.DelPlayGang.Subscribe([this] { OnPlayGang(); });
    _comboToken = board.DelCallComboInfo.Subscribe([this](float left, int level) { SetComboInfo(left, level); });
    _levelOverToken = record.DelLevelOver.Subscribe([this] { CollectStarData(); });
    _restartToken = record.DelLevelRestartCallBack.Subscribe([this] { ResetLevelInfo(); });
    _rateToken = DataModel2::Instance().ShowRateRewardEventHander.Subscribe([this](int type, int num) { ShowRateReward(type, num); });
    _missionToken = missions.DelMissionUpdate.Subscribe([this] { CheckMissionDot(); });
    _collectToken = missions.DelMissionCollect.Subscribe([this](int index) { ShowMissionBanner(index); });
    _chapterToken = ChapterDataModel::Instance().DelChapterUnlockInform.Subscribe([this](int chapter) { ShowChapterBanner(chapter); });
}

void UIGame::OnDisabled(bool freeze) {
    // A freeze leaves the camera's edges in place for the screen's return, while a real exit gives
    // the whole view back to the camera.
    if (CameraController* camera = CameraController::Existing(); !freeze && camera) camera->SetCoveredEdges(0, 0);
    for (const Ref<ui::Button>& button : {_btnHint, _btnPause, _btnShuffle, _btnMission, _btnButtonPlayback})
        if (ui::Button* b = button.Live()) b->RemoveAllListeners();
    // The models may be gone already when the game shuts down.
    if (CardManager::HasInstance()) {
        CardManager::Instance().DelPlayGang.Unsubscribe(_gangToken);
        CardManager::Instance().DelCallComboInfo.Unsubscribe(_comboToken);
    }
    if (DataModel::HasInstance()) {
        DataModel::Instance().DelLevelOver.Unsubscribe(_levelOverToken);
        DataModel::Instance().DelLevelRestartCallBack.Unsubscribe(_restartToken);
    }
    if (DataModel2::HasInstance()) DataModel2::Instance().ShowRateRewardEventHander.Unsubscribe(_rateToken);
    if (MissionDataModel::HasInstance()) {
        MissionDataModel::Instance().DelMissionUpdate.Unsubscribe(_missionToken);
        MissionDataModel::Instance().DelMissionCollect.Unsubscribe(_collectToken);
    }
    if (ChapterDataModel::HasInstance()) ChapterDataModel::Instance().DelChapterUnlockInform.Unsubscribe(_chapterToken);
}

void UIGame::OnShow() {
    if (!_isFreeze) {
        _isFreeze = true;
        AnimationManager::Restart(_animations, std::to_string(_animPlus + 1));
    }
    _levelData = CardManager::Instance().GetCurrentLevelData();
    _hasLevel = _levelData.LevelID > 0;
    ResetLevelInfo();
    UpdateHintAndShuffle();
    DataModel& record = DataModel::Instance();
    record.ComboLevel = 0;
    _imageComboRatio->SetFillAmount(0);
    SetComboPicture(record.ComboLevel);
    _txtFulleTime->SetText(TargetText(_levelData.FullStarTime, true));
    _txtLevelID->SetText(Localised(Text::FormatWith("{0}", record.CurrentLevel())));
    TextFit::Fit(*_txtLevelName, _levelData.LevelName, LEVEL_NAME_FONT_SIZE, LEVEL_NAME_MIN_FONT_SIZE);
    _gameTime = 0;
    // These match the "00:00" written below, so Advance leaves the text alone until the first full
    // second.
    _m = _s = "00";
    _txtGameTime->SetText(ClockText(0));
    if (Node* gang = _gangCanvas.Live()) gang->SetActive(false);
    CheckMissionDot();
}

// [SECTION] Every frame

void UIGame::OnUpdate() {
    ReportCoveredEdges();
    const IGameFlow* flow = IGameFlow::Current();
    if (!flow || !flow->IsGame() || !_hasLevel) return;
    Advance(Time::DeltaTime());
}

void UIGame::Advance(float deltaTime) {
    _gameTime += deltaTime;
    std::string clock = ClockText(_gameTime);
    // Only a changed clock is written: the text is laid out again only once a second.
    std::string minutes = clock.substr(0, clock.size() - 3), seconds = clock.substr(clock.size() - 2);
    if (minutes != _m || seconds != _s) {
        _m = minutes;
        _s = seconds;
        _txtGameTime->SetText(clock);
    }
    const float full = static_cast<float>(_levelData.FullStarTime);
    // ActiveSelf makes the drop happen once, and the strict comparison keeps the star at exactly
    // the limit, as StarsAt does. The label changes in the same step: for 60, the star goes just
    // after 48 seconds and the target becomes 01:00.
    if (Node* third = _allStarList[2].Live(); third && third->ActiveSelf() && _gameTime > THREE_STAR_SHARE * full) {
        third->SetActive(false);
        _txtFulleTime->SetText(TargetText(_levelData.FullStarTime, false));
    }
    if (Node* second = _allStarList[1].Live(); second && second->ActiveSelf() && _gameTime > full) second->SetActive(false);
    // Above zero means a combo is running. The step that takes it to zero or below clears the
    // level and its picture, and later frames skip the block.
    if (_comboLeftTime > 0) {
        _comboLeftTime -= deltaTime;
        if (_comboLeftTime <= 0) {
            DataModel::Instance().ComboLevel = 0;
            _imageComboRatio->SetFillAmount(0);
            SetComboPicture(0);
        }
        _imageComboRatio->SetFillAmount(_comboTotalTime > 0 ? _comboLeftTime / _comboTotalTime : 0);
    }
    AskForNextChange();
}

void UIGame::AskForNextChange() const {
    // The game draws on demand: the draining combo gauge moves every frame; otherwise the next
    // change is the clock's next second or a star's deadline, whichever comes first.
    if (_comboLeftTime > 0) {
        Application::RequestFrame();
        return;
    }
    double next = std::floor(_gameTime) + 1 - _gameTime;
    const double full = _levelData.FullStarTime;
    for (double deadline : {THREE_STAR_SHARE * full, full})
        if (deadline > _gameTime) next = std::min(next, deadline - _gameTime);
    Application::RequestFrameIn(next);
}

// [SECTION] Board and model events

void UIGame::SetComboPicture(int level) {
    // The board keeps the level within the combo steps; a template with fewer pictures shows its last.
    int index = std::clamp(level, 0, static_cast<int>(_comboList.size()) - 1);
    _imgCombo->SetSprite(_comboList[static_cast<std::size_t>(index)]);
}

void UIGame::SetComboInfo(float leftTime, int comboLevel) {
    // Set together so that the gauge drains from full: Advance lowers the first and divides it by
    // the second. The comboLevel argument only decides whether the gauge starts full or empty; the
    // picture takes its level from DataModel.
    _comboLeftTime = _comboTotalTime = leftTime;
    _imageComboRatio->SetFillAmount(comboLevel > 0 ? 1 : 0);
    SetComboPicture(DataModel::Instance().ComboLevel);
}

void UIGame::OnPlayGang() {
    if (Node* gang = _gangCanvas.Live()) gang->SetActive(true);
    AnimationManager::Restart(_animations, "3");
}

void UIGame::CollectStarData() {
    DataModel& record = DataModel::Instance();
    int shown = 0;
    // The stars on screen are the score, so whatever hides one lowers the result.
    // ActiveInHierarchy also leaves out stars whose parent is hidden.
    for (const Ref<Node>& star : _allStarList)
        if (Node* s = star.Live(); s && s->ActiveInHierarchy()) ++shown;
    record.CurrentStarNum = shown;
    // The time is handed over for a win alone, and the cast drops the fraction: 47.9 is passed as
    // 47.
    if (record.ResultStatus == ResultStatus::Success)
        record.SetLevelTime(record.CurrentLevel(), static_cast<int>(_gameTime), false);
}

void UIGame::ResetLevelInfo() {
    _comboLeftTime = 0;
    _gameTime = 0;
    for (const Ref<Node>& star : _allStarList)
        if (Node* s = star.Live()) s->SetActive(true);
}

void UIGame::UpdateHintAndShuffle() {
    DataModel& record = DataModel::Instance();
    // Shared by both counters. 99 shows as a plain number, 100 to 999 also turn on the plus node,
    // and from 1000 the text is the infinity sign with the plus node still on. The native size
    // depends on the sprite, so it is taken after the sprite is set.
    auto show = [&](int count, ui::Text* text, Node* plus, ui::Image* image) {
        text->SetText(count >= UNLIMITED ? "\u221E" : std::to_string(count));
        plus->SetActive(count >= 100);
        if (_board) {
            image->SetSprite(_board);
            image->SetNativeSize();
        }
    };
    show(record.HintNum(), _txtTipsNum.Live(), _imgPlus1.Live(), _tipsImage.Live());
    show(record.ShuffleNum(), _txtShuffle.Live(), _imgPlus2.Live(), _shuffleImage.Live());
}

void UIGame::CheckMissionDot() {
    // The mission button is hidden while the prologue is needed, and its dot needs the button as
    // well as something to collect. The layout comes last because it places buttons by their
    // active flags.
    bool button = !ChapterDataModel::Instance().NeedPrologue();
    _btnMission->GetNode().SetActive(button);
    _imageMissionDot->SetActive(button && MissionDataModel::Instance().IsReadyToCollect());
    LayOutBottomBar();
}

std::array<Ref<ui::Button>, 5> UIGame::BottomButtons() const {
    // The order has to match the bar from left to right: _barSlots is filled in it, and
    // LayOutBottomBar takes the first and last slots as the ends.
    return {_btnPause, _btnButtonPlayback, _btnHint, _btnShuffle, _btnMission};
}

void UIGame::LayOutBottomBar() {
    // The buttons shown keep the template's spacing and stand centred where all of them would:
    // without the mission button (during the prologue) the bar has no gap at its end.
    std::vector<ui::RectTransform*> shown;
    for (const Ref<ui::Button>& button : BottomButtons())
        if (ui::Button* b = button.Live(); b && b->GetNode().ActiveSelf()) shown.push_back(&ui::RectTransform::Of(b->GetNode()));
    if (shown.empty() || _barSlots.size() < 2) return;
    const float spacing = (_barSlots.back() - _barSlots.front()) / static_cast<float>(_barSlots.size() - 1);
    const float centre = (_barSlots.front() + _barSlots.back()) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // With slots at -400, -200, 0, 200 and 400 the spacing is 200 and the centre 0. Four shown
        // buttons go to -300, -100, 100 and 300; all five go back to their template places.
        const float x = centre + (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2) * spacing;
        shown[i]->SetAnchoredPosition({x, shown[i]->AnchoredPosition().y});
    }
}

void UIGame::ShowBanner(const std::string& quest, const std::string& name) {
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_Complete);
    _txtQuest->SetText(quest);
    _txtMissionName->SetText(name);
    // Restart goes back to the first callback, so a banner still on screen is cut short and the
    // new text slides in from the left.
    _missionSq->Restart();
}

void UIGame::ShowMissionBanner(int index) {
    auto& missions = MissionDataModel::Instance().TodayMission();
    // The index arrives with an event; one outside today's list is ignored instead of reading past
    // its end.
    if (index < 0 || static_cast<std::size_t>(index) >= missions.size()) return;
    const Mission& mission = missions[static_cast<std::size_t>(index)];
    ShowBanner(Localised("Quest:"), Text::FormatWith(Localised(mission.Name), mission.Target));
}

void UIGame::ShowChapterBanner(int chapter) {
    if (chapter == 1) return;
    ShowBanner(Localised("New:"), Text::FormatWith(Localised("Chapter {0} "), chapter));
}

void UIGame::ShowRateReward(int type, int num) {
    Node* tips = _rateTips.Live();
    ui::Image* icon = _icon.Live();
    if (!tips || !icon) return;
    // Type 1 is a hint reward; other values are treated as shuffle, here and for the target button
    // below.
    icon->SetSprite(type == 1 ? _hint : _shuffle);
    _iconNum->SetText(Text::FormatWith("X{0}", num));
    tips->SetActive(true);
    icon->SetNativeSize();
    // An earlier flight left the node at a button, so it is put back before the new one.
    ui::RectTransform::Of(*tips).SetAnchoredPosition(kRewardStart);
    Node& target = (type == 1 ? _btnHint : _btnShuffle)->GetNode();
    Ref<Node> tipsRef = tips;
    // The flight can outlast the screen, so the completion step checks both references. The
    // counters are refreshed there, 0.8 + 1 = 1.8 seconds from now, and so change as the icon
    // reaches its button.
    Ref<UIGame> self = this;
    Tweens::Move(tips, target.Position(), kRewardFlight)->SetDelay(kRewardDelay).OnComplete([tipsRef, self] {
        if (Node* t = tipsRef.Live()) t->SetActive(false);
        if (UIGame* game = self.Live()) game->UpdateHintAndShuffle();
    });
}

// [SECTION] Buttons

void UIGame::OnClickHint() {
    Click();
    ItemEvent("HINTCLICK");
    CardManager& board = CardManager::Instance();
    // The tap is heard and reported either way, but the board is asked only once its data is
    // loaded. Shuffle and undo keep the same guard.
    if (board.DataLoadDone()) board.ShowHintsEffect();
}

void UIGame::OnClickShuffle() {
    Click();
    ItemEvent("SHUFFLECLICK");
    CardManager& board = CardManager::Instance();
    if (board.DataLoadDone()) board.Shuffle(false);
}

void UIGame::OnClickPlayBack() {
    Click();
    CardManager& board = CardManager::Instance();
    if (board.DataLoadDone()) board.PlayBackStep(2);
    ItemEvent("UNDOCLICK");
}

void UIGame::OnClickPause() {
    AdManager::Instance().DOT_EVENT("UI_GAMESCENE_PAUSE");
    OptionalScreen::Show(DataModel::UI::UI_PAUSE);
}

void UIGame::OnClickMission() {
    Click();
    AdManager::Instance().DOT_EVENT("UI_GAMESCENE_QUEST");
    OptionalScreen::Show(DataModel::UI::UI_MISSION);
}

// [SECTION] The room left to the board

void UIGame::ReportCoveredEdges() {
    // Measured on the root canvas the screens stand on (before the screen is placed under it, its
    // own canvas would answer).
    Node* rootNode = UIManager::Instance().RootCanvas();
    ui::Canvas* root = rootNode ? rootNode->GetComponent<ui::Canvas>() : nullptr;
    // Returning before the height is stored means the measurement is tried again on later frames,
    // until the screen stands under a parent.
    if (!root || !GetNode().Parent()) return;
    const float height = root->CanvasSize().y;
    if (height <= 0 || height == _reportedCanvasHeight) return;
    _reportedCanvasHeight = height;
    CameraController& camera = CameraController::Instance();
    const float top = TopBarHeight() / height, bottom = BottomBarHeight() / height;
    // After a freeze the camera may still hold these shares, and then the board keeps its framing.
    if (top == camera.CoveredTop() && bottom == camera.CoveredBottom()) return;
    camera.SetCoveredEdges(top, bottom);
    // A board framed before the bars were known is framed again for the room they leave.
    CardManager& board = CardManager::Instance();
    if (board.CardsOnBoard() > 0) board.CheckCameraPos(true, true);
}

float UIGame::TopBarHeight() const {
    Node* top = _top.Live();
    // How far the bar reaches below the top edge. For a bar anchored there a downward offset is
    // negative, so a height of 120 at -30 gives 150; BottomBarHeight adds instead, as its offset
    // points up. A missing bar covers nothing.
    return top ? ui::RectTransform::Of(*top).Size().y - ui::RectTransform::Of(*top).AnchoredPosition().y : 0;
}

float UIGame::BottomBarHeight() const {
    Node* bottom = _bottom.Live();
    return bottom ? ui::RectTransform::Of(*bottom).Size().y + ui::RectTransform::Of(*bottom).AnchoredPosition().y : 0;
}
