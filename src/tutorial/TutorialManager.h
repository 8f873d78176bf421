#pragma once

#include <string>
#include <string_view>

#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Enemy;
class EnemyManager;
class GameObject;
class Gyro;
class PlayerManager;
class PlayerTarget;
class SkeletonAnimation;
class Sprite;

// The guided first play, in four steps with a sign each: line up and shoot an enemy rolling one
// way, then the other; shoot down an enemy projectile with the right shooter; block one with the
// left shooter. Drives two enemies of its own (not from the enemy pool) at fixed angles and waits
// for the player indefinitely. IsDone() turns true 3 s after the first block and stays so. It
// stores nothing and never hides its visuals; the game flow does both.
class TutorialManager : public Component {
public:
    enum class TutorialStatus {
        None = 0,
        FirstSpin = 1,
        SecondSpin = 2,
        ShootProjectile = 3,
        BlockProjectile = 4,
        Done = 5
    };

    const std::string respawnEnemy1Event = "RespawnEnemy1Event_TutorialManager";
    const std::string respawnEnemy2Event = "RespawnEnemy2Event_TutorialManager";

    Gyro* gyro = nullptr;
    PlayerManager* playerManager = nullptr;  // its playerOne (left) and playerTwo (right)
    EnemyManager* enemyManager = nullptr;    // pools, effects and tuning for the two enemies
    PlayerTarget* target = nullptr;          // the enemies' aim point
    GameObject* tutorialObject = nullptr;
    Enemy* enemy1 = nullptr;
    Enemy* enemy2 = nullptr;
    Sprite* tutorialSign = nullptr;
    SkeletonAnimation* firstSpinSign = nullptr;
    SkeletonAnimation* secondSpinSign = nullptr;
    SkeletonAnimation* firstShootSign = nullptr;
    SkeletonAnimation* secondShootSign = nullptr;
    SkeletonAnimation* shootProjectileSign = nullptr;
    SkeletonAnimation* blockProjectileSign = nullptr;
    SkeletonAnimation* wellDoneSign = nullptr;
    TutorialStatus status = TutorialStatus::None;
    bool isShowingShootingSign = false;  // during a spin step: the shoot sign is up, not the spin sign
    float shootingThreshold = 0.025f;    // 1 - alignment at or below which the enemy counts as lined up
    // Spawn angles, degrees counter-clockwise from +x.
    int firstShootEnemyAngle = 40;
    int secondShootEnemyAngle = 120;
    int firstProjectileEnemyAngle = 320;
    int secondProjectileEnemyAngle = 200;

    // Shows the tutorial and starts the first step 2 s later.
    void StartTutorial();
    [[nodiscard]] bool IsDone() const { return status == TutorialStatus::Done; }

    void FirstShootEnemy_OnKill(Object* sender, const KillEventArgs* e);
    void SecondShootEnemy_OnKill(Object* sender, const KillEventArgs* e);
    void OnEnemyKill(Object* sender, const KillEventArgs* e);
    void OnEnemyShot(Object* sender, const ShootingEventArgs* e);
    void OnProjectileHit(Object* sender, const ShootingEventArgs* e);
    void OnBlock(Object* sender, const BlockEventArgs* e);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartFirstSpin();
    void StartSecondSpin();
    void StartShootProjectile();
    void StartBlockProjectile();
    void EndTutorial();
    void CheckFirstSpin();
    void CheckSecondSpin();
    // Flips between the spin and the shoot sign as `enemy` lines up with the shooters or drifts off.
    void CheckSpin(const Enemy* enemy, SkeletonAnimation* spinSign, std::string_view spinAnimation,
                   SkeletonAnimation* shootSign, std::string_view shootAnimation);
    void InitEnemy(Enemy* enemy);
    void SpawnEnemy(Enemy* enemy, int angle, bool lockShooting);
    void RespawnEnemy(Enemy* enemy);
    void HandleEnemyKill(const Enemy& enemy);
    void ClearEnemyEvents(Enemy* enemy);
    [[nodiscard]] int GetSpawnAngle(const Enemy* enemy) const;
    [[nodiscard]] const std::string& GetSpawnEventName(const Enemy* enemy) const;
    static void EnableImage(Sprite* sprite, bool enabled);
    static void EnableAnimation(SkeletonAnimation* animation, bool enabled, std::string_view anim);
    static void PlayAnimation(SkeletonAnimation* animation, std::string_view name, bool loop);

    std::string startTimerTag;
    std::string endTimerTag;
};

}  // namespace twintilt
