/*
 * Makes the widgets and their animation kinds known by name, so that templates can ask for them.
 * RegisterUiComponents enters the component classes in the registry and then adds the tween kinds
 * for position, alpha and fill. Each kind pairs a factory with the shape its values have; the
 * factory takes a TweenAnimation, finds the widget on its node and returns a tween that writes to
 * that widget.
 */
#include "engine/ui/UiComponents.h"

#include <stdexcept>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ui {

namespace {
using Shape = TweenAnimation::ValueShape;

// A given start value fixes both ends, and the getter goes unused. Without one the getter is
// passed on, so that the tween can start from the widget's own value. The end value and duration
// are read here, when the tween is made.
TweenPtr FloatTween(const TweenAnimation& a, std::function<float()> get, std::function<void(float)> set) {
    if (a.From().Given()) return Tweens::FromTo(std::move(set), a.From().AsFloat(), a.To().AsFloat(), a.Duration());
    return Tweens::To(std::move(get), std::move(set), a.To().AsFloat(), a.Duration());
}

void RegisterKinds() {
    // The widgets are safe to capture: they live on the animation's node, which outlives it.
    TweenAnimation::RegisterKind(
        "anchoredPosition",
        {[](TweenAnimation& a) {
             RectTransform* rect = &RectTransform::Of(a.GetNode());
             // The tween runs on Vector3, but an anchored position has only x and y, so z is
             // dropped on each write.
             auto set = [rect](Vector3 p) { rect->SetAnchoredPosition(p.XY()); };
             if (a.From().Given()) {
                 Vector3 from = a.From().AsVector3(), to = a.To().AsVector3();
                 return Tweens::FromTo(set, from, to, a.Duration());
             }
             return Tweens::To([rect] { return Vector3(rect->AnchoredPosition()); }, set, a.To().AsVector3(), a.Duration());
         },
         Shape::Vector});
    TweenAnimation::RegisterKind("alpha", {[](TweenAnimation& a) {
                                               CanvasGroup* group = &CanvasGroup::Of(a.GetNode());
                                               return FloatTween(a, [group] { return group->Alpha(); },
                                                                 [group](float v) { group->SetAlpha(v); });
                                           },
                                           Shape::Number});
    TweenAnimation::RegisterKind("fill", {[](TweenAnimation& a) {
                                              Image* image = a.GetNode().GetComponent<Image>();
                                              // Checked while the tween is being built, so a
                                              // missing Image is reported with the node's name
                                              // before the lambdas below can use a null pointer.
                                              if (!image)
                                                  throw std::logic_error("a 'fill' animation on " + a.GetNode().Name() + " needs an Image there");
                                              return FloatTween(a, [image] { return image->FillAmount(); },
                                                                [image](float v) { image->SetFillAmount(v); });
                                          },
                                          Shape::Number});
}
}  // namespace

void RegisterUiComponents() {
    RegisterEngineComponents();
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<ScrollList>("ScrollList");
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    // Screens declare their prepared animations in their templates.
    ComponentRegistry::Register<TweenAnimation>("TweenAnimation");
    // The fill kind is registered last of the three, so finding it means an earlier call has been
    // through RegisterKinds, and a repeated call does not register them again.
    if (!TweenAnimation::HasKind("fill")) RegisterKinds();
}

}  // namespace ui
