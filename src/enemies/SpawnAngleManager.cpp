#include "enemies/SpawnAngleManager.h"

#include <algorithm>

#include "platform/Engine.h"

namespace twintilt {

namespace {
constexpr int kAngleStep = 10;          // degrees between two pool angles
constexpr std::size_t kMaxAngles = 36;  // a full turn in steps, so refills never allocate
}  // namespace

void SpawnAngleManager::Awake() {
    spawnAnglesLeft.reserve(kMaxAngles);
    spawnAnglesRight.reserve(kMaxAngles);
}

void SpawnAngleManager::Clear() { FillSpawnAngles(); }

void SpawnAngleManager::FillSpawnAngles() {
    const int r = restrictionAngle;
    spawnAnglesLeft.clear();
    spawnAnglesRight.clear();
    for (int a = r + 90; a <= 270 - r; a += kAngleStep) spawnAnglesLeft.push_back(a);
    // The right half wraps through 0 and is stored as two runs, never as negative angles. With no
    // restriction the runs reach 90 and 270, which belong to the left: each angle goes to the half
    // it is returned to, so no angle is in both pools.
    for (int a = 0; a <= 90 - r; a += kAngleStep) {
        if (!IsAngleOnLeft(a)) spawnAnglesRight.push_back(a);
    }
    for (int a = r + 270; a <= 350; a += kAngleStep) {
        if (!IsAngleOnLeft(a)) spawnAnglesRight.push_back(a);
    }
}

int SpawnAngleManager::GetRandomSpawnAngle() {
    if (spawnAnglesLeft.empty() && spawnAnglesRight.empty()) return -1;
    const bool left = engine().random.Range(0, 2) == 0;
    std::vector<int>* pool = left ? &spawnAnglesLeft : &spawnAnglesRight;
    if (pool->empty()) pool = left ? &spawnAnglesRight : &spawnAnglesLeft;
    return GetRandomSpawnAngleFromPool(*pool);
}

int SpawnAngleManager::GetRandomLeftAngle() { return GetRandomSpawnAngleFromPool(spawnAnglesLeft); }

int SpawnAngleManager::GetRandomRightAngle() { return GetRandomSpawnAngleFromPool(spawnAnglesRight); }

int SpawnAngleManager::GetRandomSpawnAngleFromPool(std::vector<int>& list) {
    const std::lock_guard<std::mutex> guard(spawnLock);
    if (list.empty()) return -1;
    const int index = engine().random.Range(0, static_cast<int>(list.size()));
    const int angle = list[static_cast<std::size_t>(index)];
    list.erase(list.begin() + index);
    return angle;
}

void SpawnAngleManager::ReturnAngleToSpawnPool(int angle) {
    // Negative means "no angle" (-1): filed, it would make a later draw report an empty pool.
    if (angle < 0) return;
    const std::lock_guard<std::mutex> guard(returnLock);
    std::vector<int>& pool = IsAngleOnLeft(angle) ? spawnAnglesLeft : spawnAnglesRight;
    if (std::find(pool.begin(), pool.end(), angle) != pool.end()) return;
    pool.push_back(angle);
}

bool SpawnAngleManager::IsAngleOnLeft(int angle) const {
    return restrictionAngle + 90 <= angle && angle <= 270 - restrictionAngle;
}

}  // namespace twintilt
