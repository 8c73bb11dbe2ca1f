// A short notice in a pop-up: a line of text and an OK button that closes it. The game tells the
// player with it what went wrong where nothing else on screen could ("Level 12 could not be
// opened.").
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"
#include "framework/CSExtention.h"

class UIMessage : public BaseUI {
public:
    static constexpr const char* PATH = "Prefabs/UI/Canvas_Message";

    /// Shows the notice: `format` passes through the text lookup, then is filled with `args`.
    template <class... A>
    static void Tell(const std::string& format, const A&... args) {
        Show(VantorFramework::CSExtention::FormatWith(Localised(format), args...));
    }
    static void Show(std::string message);
    /// The text shown now (or about to be).
    static const std::string& Message() { return _message; }

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnClickOK();

private:
    static std::string Localised(const std::string& text);
    static inline std::string _message;
    Ref<ui::Button> _btnOK;
    Ref<ui::Text> _txtMessage;
    AnimArray _animations;
    bool _closing = false;
};
