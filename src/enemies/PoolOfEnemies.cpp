/*
 * Passes one shared target to each enemy in a list, skipping null entries.
 */
#include "enemies/PoolOfEnemies.h"

#include "enemies/Enemy.h"

namespace twintilt {

void PoolOfEnemies::Awake() {
    for (Enemy* enemy : enemies) {
        if (enemy) enemy->SetTarget(target);
    }
}

}  // namespace twintilt
