#pragma once

#include <array>

#include "core/Color.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class Object;
class Sprite;

// A short red flash around the screen's edge on every hit the player's target takes, the killing
// one included. Its four edge sprites live in the interface camera's world; it runs on real time,
// so it lasts the same whether the game is paused, slowed or running.
class HitVignette : public Component {
public:
    Camera* uiCamera = nullptr;      // scene-set: the edges hug its view
    std::array<Sprite*, 4> edges{};  // scene-set: bottom, top, left, right; each strip's bright side down
    // Scene-set: what may hide the screen's top or bottom (the ratio blocks); the top and bottom
    // strips keep inside whichever covers that edge, so they are seen.
    std::array<const Sprite*, 2> covers{};
    float showTime = 0.15f;  // real seconds from full to gone
    Color color{0.9f, 0.05f, 0.05f, 0.6f};

    void Awake() override;
    void Update() override;

    // Shows the flash from the start (a flash already showing starts again).
    void Flash();
    [[nodiscard]] bool IsShowing() const { return showing; }

    // Handlers for the target's OnHurt and OnKill.
    void Target_OnHurt(Object* sender, const HurtEventArgs* args);
    void Target_OnKill(Object* sender, const KillEventArgs* args);

private:
    void Place();
    // The view's top (or bottom) edge in world units, moved inside any cover over it.
    [[nodiscard]] float ShownEdge(float x, float edge, bool top) const;
    void Show(float opacity);
    void Hide();

    bool showing = false;
    double startTime = 0.0;  // real seconds since start-up
};

}  // namespace twintilt
