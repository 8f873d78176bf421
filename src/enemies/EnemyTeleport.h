#pragma once

#include <optional>
#include <string>

#include "core/Color.h"
#include "core/EventArgs.h"
#include "enemies/Enemy.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class Renderer;

// An enemy that jumps once in position: it waits `teleportMinTime`..`teleportMaxTime` seconds
// (flashing in `flashColor` three times over the last 1.5 s), shrinks to a line, reappears at a
// free angle on the other half (its own half when the other has none, the same place when neither
// has) and grows back, over and over until it dies or is deactivated. It keeps shooting meanwhile.
// The flash is the shader's "_FillPhase"/"_FillColor" on `teleportRenderer`.
class EnemyTeleport : public Enemy {
public:
    const std::string teleportEventName = "teleport";
    const std::string aboutToTeleportEventName = "aboutToTeleport";
    const std::string scalingEventName = "scaling";
    const std::string glowEventName = "glow";
    std::optional<PropertyBlock> propertyBlock;  // made when created, when there is a renderer
    Color flashColor = Color::White();
    Renderer* glowRenderer = nullptr;  // shown for a moment as the enemy vanishes
    float teleportMinTime = 2.5f;      // seconds
    float teleportMaxTime = 4.0f;      // seconds
    static constexpr int aboutToTeleportFlashes = 3;
    static constexpr float aboutToTeleportFlashTime = 0.5f;  // seconds per flash
    static constexpr float teleportScaleTime = 0.2f;         // seconds to grow back
    Renderer* teleportRenderer = nullptr;                    // the enemy's own renderer when not set

    [[nodiscard]] float FillPhase() const { return fillPhase; }

    void StartWaitingToTeleport();
    // Flashes over the last part of a wait of `time` seconds.
    void ShowAboutToTeleport(float time);
    void Teleport();
    void MoveToTeleportPosition();
    void FinishTeleport();
    void ShowFlash() { isGoingToTeleport = true; }
    void ResetFlash() { fillPhase = 1.0f; }
    // Stops teleporting and undoes its looks: scale 1, no flash, no glow.
    void Clear();

    void OnAwake() override;

protected:
    void UpdateCustomLogic() override;
    void OnBeforeSpawn() override;
    void OnDeactivateEnemy() override { Clear(); }
    void OnPosition() override;

private:
    void EnemyTeleport_OnKill(Object* sender, const KillEventArgs* e);
    void ApplyFillPhase(float value);
    // Tween tag: the object's instance number directly followed by the name.
    [[nodiscard]] std::string GetEventName(const std::string& name) const;

    bool canTeleport = false;
    bool isGoingToTeleport = false;
    float fillPhase = 0.0f;  // 0 no flash .. 1 fully flashColor
    int fillColorID = 0;
    int fillPhaseID = 0;
    std::string teleportTag;
    std::string aboutToTeleportTag;
    std::string scalingTag;
    std::string glowTag;
};

}  // namespace twintilt
