#pragma once

#include <optional>
#include <string>

#include "combat/ShootingActor.h"
#include "combat/WeaponMagazine.h"
#include "core/Color.h"
#include "core/Enums.h"
#include "core/Event.h"
#include "core/EventArgs.h"

namespace twintilt {

class BoxCollider2D;
class CamShakeManager;
class GameObject;
class TrackEntry;
class WaveEffect;
class Weapon;
class WeaponUI;

// A player shooter. Fires its own projectiles, or those of the Weapon it carries until the weapon's
// magazine runs out (paused while the display fills). Its body blocks the enemy projectiles that
// enter it, locking its own shooting until the "block" animation completes. Counts its kills.
class PlayerActor : public ShootingActor {
public:
    ProjectileType_t blockProjectileType =
        ProjectileType_t::Player;  // blocks shots whose hurtbox this type hurts
    Weapon* weapon = nullptr;      // carried weapon, or none
    WeaponUI* weaponUI = nullptr;
    GameObject* weaponSign = nullptr;  // pops up when a weapon is picked up
    Color bloodColor = Color::White();
    Color projectileColor = Color::White();  // glow of every shot and colour of the gauge
    WaveEffect* waves = nullptr;
    CamShakeManager* camShake = nullptr;
    int enemiesKilled = 0;

    Event<BlockEventArgs> OnBlock;

    [[nodiscard]] int EnemiesKilled() const { return enemiesKilled; }

    void Shoot(float _rotationAngle) override;
    // Ignores null; replaces any carried weapon with a full magazine.
    void SetWeapon(Weapon* _weapon);
    void AddEnemyKilled() { ++enemiesKilled; }
    void ClearEnemieKilled() { enemiesKilled = 0; }

    void OnAwake() override;
    void OnUpdate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;

private:
    void BlockProjectile();
    void OnBlockAnimationComplete(Object* sender, const TrackEntry* entry);
    void ShowWeaponSign();
    void HideWeaponSign();
    [[nodiscard]] std::string GetEventName(const std::string& _name) const;

    static constexpr int hitShakeBounces = 7;
    static constexpr float hitShakeTime = 0.03f;  // seconds per bounce
    static constexpr float hitShakeRadius = 0.15f;
    static constexpr float signTweenTime = 0.5f;  // seconds of each sign step
    const std::string showWeaponEvent = "showWeaponEvent";
    const std::string hideWeaponEvent = "hideWeaponEvent";
    std::string showWeaponTag;
    std::string hideWeaponTag;
    std::optional<WeaponMagazine> weaponMagazine;
};

}  // namespace twintilt
