#pragma once

#include "combat/PooledSprite.h"
#include "core/Color.h"
#include "core/Enums.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

class BoxCollider2D;
class CamShakeManager;
class Hurtbox;
class PoolOfPFX;
class ShootingActor;
class WarningSignal;
class WaveEffect;

// A pooled shot on the layer "Hitbox" that flies straight at `movementSpeed` along the normalised
// `movementVector` until it leaves the arena (|x| or |y| > 40), is consumed by a hurtbox, meets a
// projectile it can destroy or is blocked. DeactivateProjectile() is the one way it goes with its
// effects; DeActivate() is the bare hide the pools use.
class Projectile : public PooledSprite {
public:
    static constexpr float maxLimitUnit = 40.0f;  // world units on each axis

    ProjectileType_t type = ProjectileType_t::Enemy;
    int hitPoints = 1;  // damage dealt to an enemy or a pickup
    bool canBeDestroyedByOtherProjectiles = true;
    twintilt::Sprite* glow = nullptr;  // required; takes the shot's colour
    Vector2 movementVector;            // set by the shooter before activation
    float movementSpeed = 0.0f;        // world units per second; negative flies backwards
    Hurtbox* hurtbox = nullptr;        // child trigger that lets others recognise this shot; never activated
    WaveEffect* waves = nullptr;
    CamShakeManager* camShake = nullptr;
    PoolOfPFX* hitPfx = nullptr;
    WarningSignal* warningSignal = nullptr;  // cleared when the projectile goes
    ShootingActor* actor = nullptr;          // the shooter, for player shots

    [[nodiscard]] bool CanDoDamage() const { return canDoDamage; }

    void OnAwake() override;
    void Activate(Vector3 _position, Vector3 _orientation) override;
    // Tints the glow first.
    void Activate(Vector3 _position, Vector3 _orientation, Color _color);
    void DeActivate() override;

    virtual void OnActivate() {}
    virtual void BeforeDeactivateProjectile() {}
    // Another trigger box entered one of this projectile's boxes.
    virtual void OnTrigger(BoxCollider2D& collision);

    // Consumes the shot: hidden, vibration when `_playFx`, warning signal removed, hit burst always.
    // A projectile that defers its removal (canDeactivate false) keeps flying.
    void DeactivateProjectile(bool _playFx);

    void Update() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;

protected:
    BoxCollider2D* box = nullptr;
    bool canDoDamage = false;
    bool canDeactivate = false;

private:
    static constexpr float vibrationTime = 0.05f;  // seconds
    static constexpr int hitShakeBounces = 5;
    static constexpr float hitShakeTime = 0.02f;  // seconds per bounce
    static constexpr float hitShakeRadius = 0.12f;
};

}  // namespace twintilt
