/*
 * Hands out members of a fixed list by looking for one whose IsActive() is false; nothing is
 * reserved, so a caller that does not activate the result can be given the same member again.
 */
#include "combat/PoolOfSprites.h"

#include "combat/PooledSprite.h"
#include "platform/Engine.h"

namespace twintilt {

PooledSprite* PoolOfSprites::GetSprite() const {
    for (PooledSprite* member : pooledSprites) {
        if (!member->IsActive()) return member;
    }
    return nullptr;
}

PooledSprite* PoolOfSprites::GetRandomSprite() {
    // Refilling a kept list, reserved to full size in Start(), lets picks reuse its memory.
    freeMembers.clear();
    for (PooledSprite* member : pooledSprites) {
        if (!member->IsActive()) freeMembers.push_back(member);
    }
    if (freeMembers.empty()) return nullptr;
    return freeMembers[static_cast<std::size_t>(
        engine().random.Range(0, static_cast<int>(freeMembers.size())))];
}

void PoolOfSprites::Deactivate() {
    for (PooledSprite* member : pooledSprites) member->DeActivate();
}

void PoolOfSprites::Start() {
    freeMembers.reserve(pooledSprites.size());
    Deactivate();
}

}  // namespace twintilt
