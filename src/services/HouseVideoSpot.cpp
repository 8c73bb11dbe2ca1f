/*
 * Plays one timed card from template to removal. Open creates the node and hands over the length
 * and callbacks; Update then moves the tiles, counts down and reports the watch once, while the
 * card stays until Close or Dismiss. Both endings set _closing, which stops further updates and a
 * second close report.
 */
#include "services/HouseVideoSpot.h"

#include <cmath>

#include "data/LanguageModel.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CSExtention.h"
#include "framework/NodeUtil.h"

namespace {
constexpr float kTileBob = 6;       // reference pixels the tiles of the card rise and fall
constexpr float kTileBobSpeed = 2.4f;
}  // namespace

HouseVideoSpot* HouseVideoSpot::Open(float seconds, std::function<void()> onWatched, std::function<void()> onClosed) {
    auto source = Resources::LoadTemplate(TEMPLATE_PATH);
    if (!source) return nullptr;
    Node* root = Instantiate(*source);
    auto* spot = root->GetComponent<HouseVideoSpot>();
    if (!spot) {
        // Without the component nothing could ever close this instance, so it is removed before
        // the failure is returned.
        Engine::Current().GetScene().Destroy(root);
        return nullptr;
    }
    // A negative length becomes 0: the label and the full bar show the end at once, and the first
    // unpaused Update reports the spot watched.
    spot->_length = spot->_left = std::max(0.0f, seconds);
    spot->_onWatched = std::move(onWatched);
    spot->_onClosed = std::move(onClosed);
    root->SetKeptAcrossLoads(true);
    spot->ShowCountdown();
    return spot;
}

void HouseVideoSpot::Awake() {
    Node& root = GetNode();
    _countdown = NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(&root, "Text_Countdown");
    _progress = NodeUtil::GetTheChildNodeComponetScripts<ui::Image>(&root, "Image_Progress");
    _close = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(&root, "Button_Close");
    if (ui::Button* close = _close.Get()) close->AddListener([this] { Close(); });
    if (Node* tiles = NodeUtil::FindTheChildNode(&root, "Container_Tiles"))
        for (std::size_t i = 0; i < tiles->ChildCount(); ++i) {
            Node* tile = tiles->GetChild(i);
            // The starting position is kept because Animate places each tile relative to it.
            _tiles.push_back({tile, ui::RectTransform::Of(*tile).AnchoredPosition()});
        }
}

void HouseVideoSpot::Update() {
    float dt = Time::UnscaledDeltaTime();
    // While paused, the Escape key is ignored too, and the time of these frames is dropped, not
    // made up for later.
    if (_paused || _closing) return;
    // On the desktop, Escape is the close button's key.
    if (Input::GetKeyDown(Key::Escape)) {
        Close();
        return;
    }
    _clock += dt;
    Animate(_clock);
    Application::RequestFrame();  // the spot moves and its bar fills every frame while it plays
    // Placed after the animation, so the tiles keep moving once the countdown has ended.
    if (_watched) return;
    _left = std::max(0.0f, _left - dt);
    ShowCountdown();
    if (_left > 0) return;
    // Set before the callback, so later frames return above and the report is not repeated.
    _watched = true;
    if (_onWatched) _onWatched();
}

void HouseVideoSpot::ShowCountdown() {
    // The label changes once a second (the lookup is not meant for every frame); the bar every frame.
    int second = static_cast<int>(std::ceil(_left));
    ui::Text* countdown = _countdown.Live();
    if (countdown && second != _shownSecond) {
        LanguageModel& text = LanguageModel::Instance();
        countdown->SetText(second > 0 ? VantorFramework::CSExtention::FormatWith(text.GetString("Reward in {0} s"), second)
                                      : text.GetString("Reward earned!"));
        _shownSecond = second;
    }
    if (ui::Image* bar = _progress.Live()) bar->SetFillAmount(_length > 0 ? 1 - _left / _length : 1);
}

void HouseVideoSpot::Animate(float t) {
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        Node* tile = _tiles[i].node.Live();
        if (!tile) continue;
        // Each tile runs 0.9 radians ahead of the one before, which makes a wave: at t = 0 tile 0
        // is at home and tile 1 about 4.7 above it. Working from home, not from the current
        // position, keeps the tiles from drifting.
        float phase = t * kTileBobSpeed + static_cast<float>(i) * 0.9f;
        ui::RectTransform::Of(*tile).SetAnchoredPosition(
            {_tiles[i].home.x, _tiles[i].home.y + kTileBob * std::sin(phase)});
    }
}

void HouseVideoSpot::Close() {
    if (_closing) return;
    _closing = true;
    // Taken out first because Dismiss clears _onClosed; the local copy can still be called once
    // the node has been given up for destruction.
    auto onClosed = std::move(_onClosed);
    Dismiss();
    if (onClosed) onClosed();
}

void HouseVideoSpot::Dismiss() {
    _closing = true;
    _onWatched = nullptr;
    _onClosed = nullptr;
    // The check keeps a node that is already going from being destroyed twice.
    if (!GetNode().IsDestroying()) GetNode().GetScene().Destroy(&GetNode());
}

void HouseVideoSpot::OnDestroy() {
    // The listener added in Awake holds a bare this, so it must not outlive the component.
    if (ui::Button* close = _close.Get()) close->RemoveAllListeners();
}
