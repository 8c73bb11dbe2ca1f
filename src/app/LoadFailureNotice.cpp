/*
 * Builds a hidden panel when the component wakes, fills in its title and shows it when the board
 * reports a failed load, and hides it once cards are on the board. The panel is a root node of its
 * own, reached through a checked reference, so this component has to destroy it itself.
 */
#include "app/LoadFailureNotice.h"

#include <fmt/format.h>

#include "board/CardManager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kPanelOrder = 25000;  // over the board and the screens, under diagnostic overlays
const Color kInk = Color::FromHex(0x2B2B2B);
const Color kIvory = Color::FromHex(0xFBF6E9);

// Both anchors sit at the parent's middle, so the size is the full size of the box and the
// position an offset from that middle.
ui::RectTransform* Centred(Node* node, Vector2 size, Vector2 at) {
    auto* rect = node->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

ui::Text* Label(Scene& scene, Node* parent, const char* name, int size, Vector2 box, Vector2 at) {
    Node* node = scene.CreateNode(name, parent);
    Centred(node, box, at);
    auto* text = node->AddComponent<ui::Text>();
    text->SetFontSize(size);
    text->SetColor(kInk);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    return text;
}
}  // namespace

std::string LoadFailureNotice::Headline(int level) { return fmt::format("Level {} could not be opened.", level); }

void LoadFailureNotice::Awake() {
    Scene& scene = GetNode().GetScene();
    Node* panel = scene.CreateNode("Canvas_LoadFailure");
    panel->AddComponent<ui::Canvas>()->SetSortingOrder(kPanelOrder);
    // At the reference width of 1080 the 880 wide card leaves 100 units free on each side.
    panel->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    Node* card = scene.CreateNode("Image_Panel", panel);
    Centred(card, {880, 460}, {0, 0});
    auto* image = card->AddComponent<ui::Image>();
    image->SetColor(kIvory);
    image->SetCornerRadius(36);
    image->SetShadow(ui::Image::Shadow{});
    // The two text boxes meet without overlapping: 180 high at +90 spans 0 to 180, and 200 high at
    // -100 spans -200 to 0, within the card's 230 either way.
    Label(scene, card, "Text_Title", 64, {800, 180}, {0, 90});
    Label(scene, card, "Text_Detail", 40, {780, 200}, {0, -100})
        ->SetText("Its level file is missing or damaged. The details are in the game's log.");
    panel->SetActive(false);
    _panel = panel;
}

void LoadFailureNotice::Start() {
    // The handler captures this object, so the token is kept for unsubscribing in OnDestroy.
    _token = CardManager::Instance().DelLoadFailed.Subscribe([this](int level, const std::string&) { Show(level); });
}

void LoadFailureNotice::Show(int level) {
    Node* panel = _panel.Live();
    if (!panel) return;
    // The lookup uses the node names given in Awake; if they differ, the panel still appears but
    // with its title unchanged.
    if (Node* card = panel->FindChild("Image_Panel"))
        if (Node* title = card->FindChild("Text_Title"))
            if (auto* text = title->GetComponent<ui::Text>()) text->SetText(Headline(level));
    panel->SetActive(true);
}

bool LoadFailureNotice::Shown() const {
    Node* panel = _panel.Live();
    return panel && panel->ActiveSelf();
}

void LoadFailureNotice::Update() {
    // A level that loads after all (another one asked for) takes the notice away.
    if (Shown() && CardManager::Instance().CardsOnBoard() > 0) _panel.Live()->SetActive(false);
}

void LoadFailureNotice::OnDestroy() {
    // A zero token means Start never subscribed. The board is asked for only if it still exists,
    // since a session's end resets the singletons while the engine is still running.
    if (_token && CardManager::HasInstance()) CardManager::Instance().DelLoadFailed.Unsubscribe(_token);
    if (Node* panel = _panel.Live()) panel->GetScene().Destroy(panel);
}
