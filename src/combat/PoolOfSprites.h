#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class PooledSprite;

// A fixed list of pooled sprites; taking one means finding a member that is not in use. Members
// are returned simply by deactivating them.
class PoolOfSprites : public Component {
public:
    std::vector<PooledSprite*> pooledSprites;  // scene-set; the search order

    // First member not in use, in array order, or null. Does not activate it.
    [[nodiscard]] PooledSprite* GetSprite() const;
    // A uniformly chosen member not in use, or null.
    [[nodiscard]] PooledSprite* GetRandomSprite();
    // DeActivate() on every member, in use or not.
    void Deactivate();

    void Start() override;

private:
    std::vector<PooledSprite*> freeMembers;
};

}  // namespace twintilt
