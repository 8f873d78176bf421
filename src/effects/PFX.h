#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class ParticleSystem;

// A pooled particle burst (its object's system and the systems of its children). Busy from
// Activate until its particles have died out, when it frees itself.
class PFX : public Component {
public:
    [[nodiscard]] bool IsActive() const { return isActive; }

    // Plays at a world point (z = 0).
    void Activate(Vector2 position);
    // Tints every system of the object and its children first.
    void Activate(Vector2 position, Color color);
    // Turns the object about x by `angle` degrees (y and z kept) first.
    void Activate(Vector2 position, Color color, float angle);
    // Stops emitting; live particles finish.
    void Deactivate();

    void Awake() override;
    void Update() override;

private:
    bool isActive = false;
    ParticleSystem* system = nullptr;
    std::vector<ParticleSystem*> systems;  // this object's and its children's, found when created
};

}  // namespace twintilt
