// A diagnostic overlay a scene may carry: the frame rate measured over two-second spans, the
// quality level, the target frame rate and a free line of text, in white labels at the top left.
// While it is present it sets the target frame rate to 60. Its labels are widgets of a canvas of
// its own, drawn above every other.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ui {
class Text;
}

class ShowFPS : public Component {
public:
    struct LabelStyle {
        int fontSize = 50;
        Color color = Color::White();
    };

    float fpsMeasuringDelta = 2;
    float timePassed = 0;
    int m_FrameCount = 0;
    float m_FPS = 0;
    LabelStyle titlestyle;
    /// A free line shown under the figures.
    static inline std::string customstring;

    /// "FPS: 59.9", "QualityLevel: 0", "TargetFrameRate: 60" and the free line, as drawn.
    std::string FpsLine() const;
    std::string QualityLine() const;
    std::string TargetLine() const;
    /// The overlay's root node (a canvas of its own), made when the component wakes.
    Node* Overlay() const { return _overlay.Live(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// {"fpsMeasuringDelta": 2}
    void Configure(const nlohmann::json& values) override;

private:
    ui::Text* Label(int index) const;

    Ref<Node> _overlay;
};
