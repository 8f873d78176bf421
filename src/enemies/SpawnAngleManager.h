#pragma once

#include <mutex>
#include <vector>

#include "platform/Component.h"

namespace twintilt {

// Hands out the integer angles (degrees counter-clockwise from world +x) at which enemies and
// pickups enter, from a pool for the left half and one for the right half. A drawn angle stays out
// of its pool until returned; the bands of `restrictionAngle` around 90 and 270 are never handed
// out. Every draw gives -1 when its pool is empty. The pools are empty until the first Clear().
class SpawnAngleManager : public Component {
public:
    int restrictionAngle = 30;  // degrees, half-width of each excluded band
    std::vector<int> spawnAnglesLeft;
    std::vector<int> spawnAnglesRight;

    // Every angle free again, whoever held it.
    void Clear();
    void FillSpawnAngles();
    // From either half (an even chance, falling back to the other half when one is empty), or -1.
    [[nodiscard]] int GetRandomSpawnAngle();
    [[nodiscard]] int GetRandomLeftAngle();
    [[nodiscard]] int GetRandomRightAngle();
    // Removes and returns a uniformly chosen angle of `list`, or -1 when it is empty.
    [[nodiscard]] int GetRandomSpawnAngleFromPool(std::vector<int>& list);
    // Files the angle under its half (anything not on the left counts as right); an angle already
    // free, or a negative one (no angle), changes nothing.
    void ReturnAngleToSpawnPool(int angle);
    [[nodiscard]] bool IsAngleOnLeft(int angle) const;

    void Awake() override;

private:
    std::mutex spawnLock;   // guards drawing
    std::mutex returnLock;  // guards returning
};

}  // namespace twintilt
