#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class Enemy;
class Transform;

// Every enemy of the scene, of all kinds, each once. When created it gives each enemy the
// player's body as its target.
class PoolOfEnemies : public Component {
public:
    Transform* target = nullptr;  // scene-set
    std::vector<Enemy*> enemies;  // scene-set

    void Awake() override;
};

}  // namespace twintilt
