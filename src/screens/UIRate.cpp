/*
 * Asks the player for a store rating and opens the store on a yes. Both click handlers go through
 * Answer, which blocks further clicks, records the answer and starts the exit; a yes then tries
 * the store and sets the reward flag in DataModel2. StorePage guards the web route and returns an
 * address only when IsWebAddress accepts it. Listeners live from OnEnabled to OnDisabled, and
 * OnShow plays the entrance only on a fresh show.
 */
#include "screens/UIRate.h"

#include <algorithm>
#include <cctype>

#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "framework/VantorTool.h"
#include "screens/PopUpExit.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"

namespace {
/// http:// or https:// (any case) followed by a host, and nothing a browser would not take as one
/// address (spaces, control characters).
bool IsWebAddress(const std::string& url) {
    std::string lower(url.size(), ' ');
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || rest >= url.size() || url[rest] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

/// Phones have a market app that takes the market scheme; the desktop and the browser do not.
bool HasMarketApp() { return Application::Platform() == RuntimePlatform::Android; }
}  // namespace

bool UIRate::ShouldAsk(int level) {
    // The limit is inclusive: with RateLevel at 5, winning level 5 already qualifies.
    return !DataModel2::Instance().HasRated() && level >= GameConfig::Instance().RateLevel;
}

std::optional<std::string> UIRate::StorePage(const std::string& identifier) {
    const std::string& configured = GameConfig::Instance().RateStoreURL;
    std::string url;
    try {
        url = VantorFramework::CSExtention::FormatWith(configured, identifier);
    } catch (const std::invalid_argument&) {
        // An address that cannot be formatted is used as it stands, and still has to pass the
        // check below.
        url = configured;
    }
    if (IsWebAddress(url)) return url;
    Log::Error("the store address \"" + configured + "\" is not an http or https address: it is not opened");
    return std::nullopt;
}

void UIRate::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.isClearPopUp = false;
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Stack;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    Node& root = ScreenNodes::Require(GetNode(), "Container_Anim");
    _txtContents = &ScreenNodes::Require<ui::Text>(root, "Text_Content", "Text");
    _btnExit = &ScreenNodes::Require<ui::Button>(root, "Button_Exit", "Button");
    _btnYes = &ScreenNodes::Require<ui::Button>(root, "Button_Yes", "Button");
    _btnNo = &ScreenNodes::Require<ui::Button>(root, "Button_No", "Button");
    _txtNo = &ScreenNodes::Require<ui::Text>(root, "Text_No", "Text");
    _btnExit->GetNode().SetActive(false);  // part of the layout, never offered
    _txtContents->SetText(CONTENTS);
    VantorFramework::VantorTool::VantorTool::CreateLinkStyle(_txtNo.Get(), "No Thanks", "_", false);
    _animations = AnimationManager::GetAllAnim(&root);
}

void UIRate::OnEnabled(bool replay) {
    // Kept for OnShow, which skips the entrance when the prompt returns from a freeze.
    _isFreeze = replay;
    if (!replay) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_OPENUI);
    _btnNo->AddListener([this] { OnClickNo(); });
    _btnYes->AddListener([this] { OnClickYes(); });
}

void UIRate::OnDisabled(bool freeze) {
    if (!freeze) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLOSEUI);
    for (const Ref<ui::Button>& button : {_btnNo, _btnYes})
        if (ui::Button* b = button.Live()) b->RemoveAllListeners();
}

void UIRate::OnShow() {
    if (!_isFreeze) AnimationManager::Restart(_animations, "1");
}

void UIRate::Answer(const char* event) {
    // Set before the exit starts, so a second click during the animation returns early and the
    // answer is reported once.
    _answered = true;
    AdManager::Instance().DOT_EVENT(event);
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    DataModel2::Instance().SetHasRated(true);
    PopUpExit::Play(*this, _animations, DataModel::UI::UI_RATE, true);
}

void UIRate::OnClickNo() {
    if (_answered) return;
    Answer("RATE_CLICK_NO");
}

void UIRate::OnClickYes() {
    if (_answered) return;
    Answer("RATE_CLICK_YES");
    OpenStore();
    // The reward waits for the player's return, whatever the store did.
    DataModel2::Instance().outRate = true;
}

void UIRate::OpenStore() {
    const std::string& id = Application::Identifier();
    // The web page is also the fallback on Android, when OpenURL reports that the market address
    // did not open.
    if (HasMarketApp() && Application::OpenURL("market://details?id=" + id)) return;
    if (std::optional<std::string> page = StorePage(id)) Application::OpenURL(*page);
}
