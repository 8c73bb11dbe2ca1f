// Registers the UI widgets with the template reader ("RectTransform", "Canvas", "CanvasScaler",
// "CanvasGroup", "Image", "Text", "Button", "Slider", "GridLayout", "ScrollList",
// "ParticleEmitter", "EventSystem"; also the engine's "TweenAnimation", which screens declare in
// their templates) and the UI animation kinds with TweenAnimation:
// "anchoredPosition" (a RectTransform's anchored position), "alpha" (the alpha of a widget and
// everything below it, through its CanvasGroup) and "fill" (an image's fill amount). Safe to call
// any number of times; call it before instantiating templates that name them.
#pragma once

namespace ui {

void RegisterUiComponents();

}  // namespace ui
