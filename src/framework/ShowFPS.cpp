/*
 * Shows four text labels on a separate canvas and refreshes them in every LateUpdate. Awake builds
 * the overlay once, Update counts frames and adds up their delta times, and the rate changes only
 * when a measuring span has run out. Labels are found by child index, so the rows of LABELS and
 * the strings in LateUpdate must keep the same order. The overlay is a root node of its own, so
 * the enable, disable and destroy hooks pass this component's state on to it.
 */
#include "framework/ShowFPS.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// Label rectangles in screen pixels from the top-left corner: x, y, width, height.
constexpr float LABELS[4][4] = {{0, 0, 200, 30}, {400, 0, 500, 30}, {800, 0, 800, 30}, {0, 60, 800, 30}};
constexpr int OVERLAY_ORDER = 30000;  // above every screen
}  // namespace

// Reads "FPS: 0.0" until the first measuring span has ended, because m_FPS starts at zero.
std::string ShowFPS::FpsLine() const { return fmt::format("FPS: {:.1f}", m_FPS); }
std::string ShowFPS::QualityLine() const { return "QualityLevel: " + std::to_string(Application::State().qualityLevel); }
std::string ShowFPS::TargetLine() const { return "TargetFrameRate: " + std::to_string(Application::TargetFrameRate()); }

void ShowFPS::Awake() {
    titlestyle = LabelStyle{50, Color::White()};
    // A root canvas without a scaler: its units are screen pixels, as the labels' rectangles are.
    Scene& scene = GetNode().GetScene();
    Node* overlay = scene.CreateNode("ShowFPS_Overlay");
    overlay->SetFlags(HideFlags::HideAndDontSave);
    overlay->AddComponent<ui::Canvas>()->SetSortingOrder(OVERLAY_ORDER);
    for (const auto& r : LABELS) {
        Node* node = scene.CreateNode("Label", overlay);
        auto* rect = node->AddComponent<ui::RectTransform>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({r[2], r[3]});
        // Anchor and pivot are the top-left corner and y grows upwards, so the distance down is
        // negated: the fourth row's y of 60 becomes -60.
        rect->SetAnchoredPosition({r[0], -r[1]});
        auto* text = node->AddComponent<ui::Text>();
        text->SetFontSize(titlestyle.fontSize);
        text->SetColor(titlestyle.color);
        text->SetAlignment(ui::TextAnchor::UpperLeft);
    }
    _overlay = overlay;
}

void ShowFPS::Start() {
    Application::SetTargetFrameRate(60);
    timePassed = 0;
}

void ShowFPS::Update() {
    ++m_FrameCount;
    timePassed += Engine::Current().GetTime().deltaTime;
    if (timePassed > fpsMeasuringDelta) {
        // Divides by the time really passed, not by the nominal span, so the overshoot of the last
        // frame does not distort the rate: 121 frames in 2.0167 s give 60.0.
        m_FPS = static_cast<float>(m_FrameCount) / timePassed;
        timePassed = 0;
        m_FrameCount = 0;
    }
}

ui::Text* ShowFPS::Label(int index) const {
    Node* overlay = _overlay.Live();
    // The cast turns a negative index into a huge one, so this single comparison rejects both ends
    // of the range.
    if (!overlay || static_cast<std::size_t>(index) >= overlay->ChildCount()) return nullptr;
    return overlay->GetChild(static_cast<std::size_t>(index))->GetComponent<ui::Text>();
}

void ShowFPS::LateUpdate() {
    const std::string lines[4] = {FpsLine(), QualityLine(), TargetLine(), customstring};
    for (int i = 0; i < 4; ++i)
        if (ui::Text* label = Label(i)) label->SetText(lines[i]);
}

void ShowFPS::OnEnable() {
    if (Node* overlay = _overlay.Live()) overlay->SetActive(true);
}

void ShowFPS::OnDisable() {
    if (Node* overlay = _overlay.Live()) overlay->SetActive(false);
}

void ShowFPS::OnDestroy() {
    if (Node* overlay = _overlay.Live()) overlay->GetScene().Destroy(overlay);
}

void ShowFPS::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"fpsMeasuringDelta"});
    float delta = TemplateValues::GetFloat(values, "fpsMeasuringDelta", fpsMeasuringDelta);
    if (delta <= 0) throw std::invalid_argument("field 'fpsMeasuringDelta': must be positive");
    // Assigned only after the check, so a rejected value leaves the former span in force.
    fpsMeasuringDelta = delta;
}
