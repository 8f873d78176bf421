#pragma once

#include <algorithm>

namespace twintilt {

// The time a carried weapon has left. Built with its total (negative counts as 0); the time left
// may run below zero.
class WeaponMagazine {
public:
    explicit WeaponMagazine(float _total) : totalTime(std::max(_total, 0.0f)), currentTime(totalTime) {}

    void UpdateTime(float _time) { currentTime -= _time; }

    [[nodiscard]] float AmmoPercentage() const {
        return totalTime > 0.0f ? std::clamp(currentTime / totalTime, 0.0f, 1.0f) : 0.0f;
    }
    [[nodiscard]] bool HasAmmoLeft() const { return totalTime > 0.0f && AmmoPercentage() > 0.0f; }

private:
    float totalTime = 0.0f;    // seconds
    float currentTime = 0.0f;  // seconds left
};

}  // namespace twintilt
