#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class PooledSprite;
class GravityFloater;

// A crushed can of the main menu: released at a point, it rises and spins until it reaches
// y 30, where it goes back to its pool.
class MainMenuCan : public Component {
public:
    static constexpr float releaseHeight = 30.0f;  // world y at which the can returns to its pool

    PooledSprite* sprite = nullptr;     // looked up when created
    GravityFloater* floater = nullptr;  // looked up when created

    void Activate(Vector3 position);

    void Awake() override;
    void Update() override;
};

}  // namespace twintilt
