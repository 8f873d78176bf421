#pragma once

#include <string>

#include "combat/ShootingActor.h"
#include "core/Color.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

class CamShakeManager;
class EnemyManager;
class Health;
class Hurtbox;
class PoolOfPFX;
class Sprite;
class Transform;
class WaveEffect;

// An enemy character: placed on the spawn circle, Spawn() walks it in (2 s) to the circle of
// `areaRadius`, where it keeps facing `target` and fires at it after a drawn delay. It turns
// aggressive `aggressiveDelay` seconds after spawning (spawn time counts): more health, faster
// shots, the shortest delay. Dies when its Health runs out, crediting player shooters with the kill.
// Needs a Health on its object and a `hurtbox`. The variants change it only through the hooks.
class Enemy : public ShootingActor {
public:
    static constexpr float hitVibrationTimeInSeconds = 0.05f;
    static constexpr float killVibrationTimeInSeconds = 0.15f;
    const std::string goToPositionEventName = "GoToPosition";
    const std::string showAggressiveSignalEventName = "ShowAggressiveSignal";
    static constexpr int hitShakeBounces = 5;
    static constexpr float hitShakeTime = 0.02f;  // seconds per bounce
    static constexpr float hitShakeRadius = 0.12f;

    Hurtbox* hurtbox = nullptr;           // scene-set, hurt by player shots
    WaveEffect* waves = nullptr;          // set by the spawner; optional
    int spawnAngle = -1;                  // degrees; the angle held from the spawn angles
    CamShakeManager* camShake = nullptr;  // set by the spawner; optional
    PoolOfPFX* bloodPfxPool = nullptr;
    PoolOfPFX* explosionPfxPool = nullptr;
    Transform* target = nullptr;  // the player's body at the centre
    int spawnRank = 0;            // lowest spawn ranking at which it may come
    std::string hitSFX;
    std::string killSFX;
    float shootDelay = 4.0f;                    // seconds
    float shootRandomRange = 2.0f;              // scale of the random part of the delay
    Sprite* aggressiveSignal = nullptr;         // shown while aggressive
    float aggressiveDelay = 0.0f;               // seconds from spawn
    int aggressiveHealthBonus = 0;              // 0..10
    float aggressiveShootingSpeedBonus = 0.0f;  // 0..6 world units per second
    Color bloodColor = Color::White();
    // Raised at the end of Spawn(), placed and walking in: watchers learn of a life that may
    // end within the same frame.
    Event<SpawnEventArgs> OnSpawned;

    [[nodiscard]] float AreaRadius() const { return areaRadius; }
    [[nodiscard]] bool IsInPosition() const { return isInPosition; }
    [[nodiscard]] bool IsAggressive() const { return isAggressive; }

    // Starts a life at `position`, where the caller has already placed the enemy.
    void Spawn(Vector3 position);
    // `position` scaled to length `areaRadius` (zero for a zero vector).
    [[nodiscard]] Vector3 GetGamePositionFromSpawnPosition(Vector3 position) const;
    void ResetAggresion();
    void EnableAggression(bool enable) { canTurnAggressive = enable; }
    void SetManager(EnemyManager* _manager) { manager = _manager; }
    void SetTarget(Transform* _target) { target = _target; }
    void SetAreaRadius(float radius) { areaRadius = radius; }
    // Turns towards the target; drawn mirrored unless it stands at or right of the target's x.
    void SetOrientation();

    void OnAwake() override;
    // The shot cooldown, then while active: orientation, custom logic, shooting, aggression.
    void Update() override;
    // The muzzle marker's local point, mirrored when flipped, in world space.
    [[nodiscard]] Vector3 GetShootingPosition() override;
    [[nodiscard]] float GetProjectileSpeed() const override;
    void OnDeactivate() override;

protected:
    virtual void UpdateCustomLogic() {}
    virtual void OnBeforeSpawn() {}
    virtual void OnSpawn() {}
    virtual void OnDeactivateEnemy() {}
    virtual void CheckShooting();
    virtual void OnPosition() { isInPosition = true; }

    void GoToPosition(Vector3 point);
    void ResetEnemyShooting();
    void StartPreparingShot();
    // Ends the cycle (even when nothing is fired) and shoots along the line to the target.
    void EnemyShoot();
    [[nodiscard]] float GetRandomShotRange();
    void CheckAggresion();
    void TurnAggresive();
    [[nodiscard]] float GetAngleFacingTarget() const;
    [[nodiscard]] bool FlipHorizontal() const;
    // Tween tag: name, "_", instance number.
    [[nodiscard]] std::string GetEventName(const std::string& name) const;

    Health* health = nullptr;  // found at the first spawn
    float areaRadius = 0.0f;   // world units
    EnemyManager* manager = nullptr;
    bool isInPosition = false;
    bool isPreparingShot = false;
    float shootTimer = 0.0f;         // seconds
    float shootCurrentDelay = 0.0f;  // seconds
    bool canTurnAggressive = false;
    bool isAggressive = false;
    float aggressionTimer = 0.0f;  // seconds
    bool isFlipped = false;
    Vector2 realShootingPosition;

private:
    void Hurtbox_OnHurt(Object* sender, const HurtBoxEventArgs* e);
    void Enemy_OnKill(Object* sender, const KillEventArgs* e);

    std::string goToPositionTag;
    std::string showAggressiveSignalTag;
};

}  // namespace twintilt
