#pragma once

#include <string>

#include "combat/Actor.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Vector3.h"

namespace twintilt {

class PoolOfSprites;
class Projectile;
class TrackEntry;
class Transform;

// An actor with the shot cycle: a cooldown that runs down while active, a lock, a projectile pool
// and the "shot" animation. Shoot() does nothing at all unless CanShoot() and a free Projectile is
// in the pool; a shot raises OnShot. Activate() and Deactivate() reset the cooldown, not the lock.
class ShootingActor : public Actor {
public:
    float shotCooldown = 0.125f;                      // seconds between two shots
    PoolOfSprites* projectilePool = nullptr;          // members are Projectiles
    Transform* projectileShootingPosition = nullptr;  // muzzle marker
    float projectileSpeed = 0.0f;                     // world units per second; negative flies backwards
    std::string shootSFX;

    Event<ShootingEventArgs> OnShot;
    // Raised when a projectile of this actor destroys another projectile (empty record).
    Event<ShootingEventArgs> OnProjectileHit;

    [[nodiscard]] bool IsShootingLocked() const { return isShootingLocked; }
    [[nodiscard]] bool CanShoot() const {
        return isActive && !isShootingLocked && currentShotCooldown <= 0.0f;
    }

    void Activate() override;
    void Deactivate() override;
    void Kill() override;

    // Per-frame step: the cooldown, the K testing aid (development builds), then OnUpdate().
    void Update() override;
    virtual void OnUpdate() {}
    // World position of the muzzle marker (overrides may remember the point they computed).
    [[nodiscard]] virtual Vector3 GetShootingPosition();
    [[nodiscard]] virtual float GetProjectileSpeed() const;
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // Fires one projectile along `_rotationAngle` degrees.
    virtual void Shoot(float _rotationAngle);

    void LockShooting() { isShootingLocked = true; }
    void UnLockShooting() { isShootingLocked = false; }
    // "shot" once; the first animation completion afterwards returns to "idle".
    void PlayShootAnimation();
    void HandleProjectileHit();

protected:
    void HandleShotEvent(Vector3 _shootingPosition, Projectile* _projectile);
    // Handler of the animation state's completion event.
    void ShotAnimComplete(Object* sender, const TrackEntry* entry);

    bool isShootingLocked = false;
    float currentShotCooldown = 0.0f;  // seconds; may run below zero
};

}  // namespace twintilt
