#include "screens/UILevelBtnClick.h"

#include "board/LevelNames.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "engine/Node.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/TextFit.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"

namespace {
constexpr float kRefusalSeconds = 0.35f;
constexpr float kRefusalStrength = 9;  // canvas units
}  // namespace

void UILevelBtnClick::Awake() {
    seldBtn = RefComponent<ui::Button>("seldBtn");
    checkImage = RefComponent<ui::Image>("checkImage");
    lockObj = RefNode("lockObj");
    lockImage = RefNode("lockImage");
    levelID = RefComponent<ui::Text>("levelID");
    title = RefComponent<ui::Text>("title");
    name = RefComponent<ui::Text>("name");
    for (Node* star : RefNodes("stars")) stars.emplace_back(star->GetComponent<ui::Image>());
    titleImage = RefComponent<ui::Image>("titleImage");
    body = RefComponent<ui::Image>("body");
    on = RefSprite("on");
    off = RefSprite("off");
    fullStarTitle = RefSprite("fullStarTitle");
    lessStarTitle = RefSprite("lessStarTitle");
    openBody = RefSprite("openBody");
    lockedBody = RefSprite("lockedBody");
    title->SetText(LanguageModel::Instance().GetString("LEVEL"));
    _glow = checkImage->GetNode().GetComponent<TweenAnimation>();
}

void UILevelBtnClick::OnEnable() {
    if (ui::Button* button = seldBtn.Get()) button->AddListener([this] { OnClickLevelBtn(); });
    // A name read after the cell was told its level comes in here.
    _nameRead = LevelNames::Instance().NameRead.Subscribe([this](int level) {
        if (level == _levelID) ShowName();
    });
}

void UILevelBtnClick::OnDisable() {
    if (ui::Button* button = seldBtn.Get()) button->RemoveAllListeners();
    if (LevelNames::HasInstance()) LevelNames::Instance().NameRead.Unsubscribe(_nameRead);
    _nameRead = 0;
    if (_refusal) _refusal->Kill(true);
    _refusal.reset();
}

void UILevelBtnClick::SetIsLock(bool isLock) {
    _isLock = isLock;
    bool playable = GameConfig::Instance().debugMode || !isLock;
    lockObj->SetActive(playable);
    lockImage->SetActive(!playable);
    body->SetSprite(playable ? openBody : lockedBody);
}

void UILevelBtnClick::UpdateLevelInfo(int level) {
    DataModel& record = DataModel::Instance();
    const std::vector<int>& levels = record.TotalLevelsList();
    // A place the index does not have shows an empty, locked tile (the list never asks for one
    // when the chapters agree with the index, and a mismatch is reported at start-up).
    bool known = level >= 1 && level <= static_cast<int>(levels.size());
    _levelID = known ? levels[static_cast<std::size_t>(level - 1)] : 0;
    bool frontier = known && level == record.UnLockedMaxLevel();
    checkImage->SetEnabled(frontier);
    // Only the frontier's ring pulses, four times when it is shown, then rests at full strength:
    // a still list draws no frames.
    if (TweenAnimation* glow = _glow.Get()) {
        if (frontier && !glow->IsPlaying()) glow->Restart();
        if (!frontier) glow->Pause();
    }
    levelID->SetText(known ? std::to_string(_levelID) : std::string());
    int starNum = known ? record.GetLevelStarNum(level) : 0;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (ui::Image* star = stars[i].Get()) star->SetSprite(static_cast<int>(i) < starNum ? on : off);
    titleImage->SetSprite(starNum == 3 ? fullStarTitle : lessStarTitle);
    ShowName();
}

void UILevelBtnClick::ShowName() {
    std::optional<std::string> levelName = _levelID > 0 ? LevelNames::Instance().Find(_levelID) : std::string();
    TextFit::Fit(*name, levelName.value_or(std::string()), NAME_FONT_SIZE, NAME_MIN_FONT_SIZE);
}

void UILevelBtnClick::OnClickLevelBtn() {
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    if (_levelID <= 0) return;
    if (GameConfig::Instance().debugMode || !_isLock) {
        UIManager::Instance().ClearPopUpStackArray();
        IGameFlow::Get().EnterGame(_levelID);
        return;
    }
    // A locked level refuses: its padlock gives a short shake.
    if (_refusal && _refusal->IsActive()) return;
    if (Node* padlock = lockImage.Live()) _refusal = Tweens::Shake(padlock, kRefusalSeconds, Vector3{kRefusalStrength, 0, 0}, 14);
}
