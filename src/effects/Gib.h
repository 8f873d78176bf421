#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace twintilt {

class Sprite;
class Renderer;
class GravityFloater;
class SpriteCollection;

// One body-part sprite scattered by a Gibber. Its object also carries a Sprite and a
// GravityFloater (found when created); it stays hidden until Activate().
class Gib : public Component {
public:
    Sprite* sprite = nullptr;
    Renderer* meshRenderer = nullptr;
    GravityFloater* floater = nullptr;

    // Shown at full opacity, drifting, spinning and maybe bobbing from a random nearby point.
    void Activate();
    // Fades out over `fade` seconds after `delay` seconds, then hides and stops drifting.
    void DeActivate(float delay, float fade);
    void SetSprite(SpriteCollection& collection, std::string_view name);

    void Awake() override;

private:
    void SetRandomPosition();
    void SetRandomRotation();
    void SetRandomMovement();
    void SetRandomYoyo();
    [[nodiscard]] bool GetRandomBool();

    std::string fadeTag;
};

}  // namespace twintilt
