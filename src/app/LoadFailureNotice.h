// What the player sees when a level cannot be loaded: an ivory panel over the empty table that
// names the level and says the game could not open it (the reason goes to the log). It listens to
// the board from the frame it starts and hides again when the next level loads.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

class LoadFailureNotice : public Component {
public:
    /// "Level 300 could not be opened."
    static std::string Headline(int level);
    /// The panel's root (a canvas of its own), made when the component wakes.
    Node* Panel() const { return _panel.Live(); }
    bool Shown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(int level);

    Ref<Node> _panel;
    EventToken _token = 0;
};
