/*
 * Runs the tutorial as a chain of steps, each started by an event from the one before: a start
 * delay, a kill of enemy1, a kill of enemy2, player two's OnProjectileHit, then player one's
 * OnBlock and a closing delay. The status field names the current step; Update uses it to choose
 * the spin check, and the kill handler uses it to decide whether an enemy returns. The same two
 * enemies serve both the spin and the projectile steps, so handlers from a finished step must be
 * removed before they can fire in a later one.
 */
#include "tutorial/TutorialManager.h"

#include <initializer_list>

#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/Projectile.h"
#include "core/Event.h"
#include "core/Vector3.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/WarningSignal.h"
#include "flow/Vibration.h"
#include "platform/AnimationState.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace twintilt {

namespace {

constexpr float kStartDelay = 2.0f;     // seconds from the start to the first step
constexpr float kRespawnDelay = 1.0f;   // seconds
constexpr float kEndDelay = 3.0f;       // seconds from a block to the end
constexpr float kKillVibration = 0.2f;  // seconds
constexpr int kKillShakePriority = 3;
constexpr float kShotDelay = 2.0f;  // seconds before each shot of a tutorial enemy

}  // namespace

void TutorialManager::Awake() {
    // The instance ID keeps the timers of two managers apart, since tweens are looked up by their
    // ID.
    startTimerTag = "startTutorial_" + std::to_string(GetInstanceID());
    endTimerTag = "endTutorial_" + std::to_string(GetInstanceID());
}

// Leaves everything hidden and both enemies inactive; nothing shows until StartTutorial is called.
void TutorialManager::Start() {
    if (tutorialObject) tutorialObject->SetActive(false);
    for (SkeletonAnimation* sign : {firstSpinSign, secondSpinSign, firstShootSign, secondShootSign,
                                    shootProjectileSign, blockProjectileSign, wellDoneSign}) {
        EnableAnimation(sign, false, "");
    }
    InitEnemy(enemy1);
    InitEnemy(enemy2);
}

void TutorialManager::Update() {
    // Only the spin steps need work each frame. The others move on through events and timers.
    if (status == TutorialStatus::FirstSpin) {
        CheckFirstSpin();
    } else if (status == TutorialStatus::SecondSpin) {
        CheckSecondSpin();
    }
}

void TutorialManager::StartTutorial() { StartFirstSpin(); }

// --- steps ---

void TutorialManager::StartFirstSpin() {
    if (tutorialObject) tutorialObject->SetActive(true);
    EnableImage(tutorialSign, true);
    // The status changes inside the callback, so the check for the first spin does not start
    // during the 2 second wait, before enemy1 has been placed.
    engine().tweens.Timer(kStartDelay).SetId(startTimerTag).OnComplete([this] {
        isShowingShootingSign = false;
        status = TutorialStatus::FirstSpin;
        EnableAnimation(firstSpinSign, true, "gyroUp");
        SpawnEnemy(enemy1, firstShootEnemyAngle, true);
        if (enemy1) enemy1->OnKill.Subscribe<&TutorialManager::FirstShootEnemy_OnKill>(this);
    });
}

// The spin steps have their own kill handlers because a kill here moves the tutorial on instead of
// bringing the enemy back. It unsubscribes itself: enemy1 is used again in the projectile step,
// and a kill there must not start the second spin again.
void TutorialManager::FirstShootEnemy_OnKill(Object* sender, const KillEventArgs* /*e*/) {
    auto* enemy = dynamic_cast<Enemy*>(sender);
    if (!enemy) return;
    HandleEnemyKill(*enemy);
    enemy->OnKill.Unsubscribe<&TutorialManager::FirstShootEnemy_OnKill>(this);
    StartSecondSpin();
}

void TutorialManager::StartSecondSpin() {
    // CheckSpin may have left either of the two signs showing, depending on where the player was
    // aiming at the kill, so both are switched off. The flag is reset with them, because the
    // second spin starts on its spin sign.
    EnableAnimation(firstSpinSign, false, "");
    EnableAnimation(firstShootSign, false, "");
    isShowingShootingSign = false;
    EnableAnimation(secondSpinSign, true, "gyroDown");
    SpawnEnemy(enemy2, secondShootEnemyAngle, true);
    status = TutorialStatus::SecondSpin;
    if (enemy2) enemy2->OnKill.Subscribe<&TutorialManager::SecondShootEnemy_OnKill>(this);
}

void TutorialManager::SecondShootEnemy_OnKill(Object* sender, const KillEventArgs* /*e*/) {
    auto* enemy = dynamic_cast<Enemy*>(sender);
    if (!enemy) return;
    HandleEnemyKill(*enemy);
    enemy->OnKill.Unsubscribe<&TutorialManager::SecondShootEnemy_OnKill>(this);
    StartShootProjectile();
}

// Brings enemy1 back at another angle, this time free to shoot. From here on a kill only makes it
// respawn; the step ends when player two raises OnProjectileHit.
void TutorialManager::StartShootProjectile() {
    EnableAnimation(secondSpinSign, false, "");
    EnableAnimation(secondShootSign, false, "");
    EnableAnimation(shootProjectileSign, true, "shotBullet");
    SpawnEnemy(enemy1, firstProjectileEnemyAngle, false);
    status = TutorialStatus::ShootProjectile;
    if (enemy1) {
        enemy1->OnKill.Subscribe<&TutorialManager::OnEnemyKill>(this);
        enemy1->OnShot.Subscribe<&TutorialManager::OnEnemyShot>(this);
    }
    if (playerManager && playerManager->playerTwo) {
        playerManager->playerTwo->OnProjectileHit.Subscribe<&TutorialManager::OnProjectileHit>(this);
    }
}

void TutorialManager::OnProjectileHit(Object* /*sender*/, const ShootingEventArgs* /*e*/) {
    StartBlockProjectile();
}

void TutorialManager::StartBlockProjectile() {
    // Enemy1 stops shooting but is not removed. If it is killed during the block step, OnEnemyKill
    // drops its handlers and it stays down.
    if (enemy1) enemy1->LockShooting();
    if (playerManager && playerManager->playerTwo) {
        playerManager->playerTwo->OnProjectileHit.Unsubscribe<&TutorialManager::OnProjectileHit>(this);
    }
    EnableAnimation(shootProjectileSign, false, "");
    EnableAnimation(blockProjectileSign, true, "block");
    status = TutorialStatus::BlockProjectile;
    SpawnEnemy(enemy2, secondProjectileEnemyAngle, false);
    if (enemy2) {
        enemy2->OnKill.Subscribe<&TutorialManager::OnEnemyKill>(this);
        enemy2->OnShot.Subscribe<&TutorialManager::OnEnemyShot>(this);
    }
    if (playerManager && playerManager->playerOne) {
        playerManager->playerOne->OnBlock.Subscribe<&TutorialManager::OnBlock>(this);
    }
    // A kill of enemy1 just before this step must not bring it back.
    engine().tweens.Kill(respawnEnemy1Event);
}

void TutorialManager::OnBlock(Object* /*sender*/, const BlockEventArgs* /*e*/) {
    if (enemy2) enemy2->LockShooting();
    EnableAnimation(blockProjectileSign, false, "");
    EnableAnimation(wellDoneSign, true, "welldone");
    engine().tweens.Timer(kEndDelay).SetId(endTimerTag).OnComplete([this] { EndTutorial(); });
}

void TutorialManager::EndTutorial() {
    // Pending respawns are cancelled first, so that no enemy appears after the tutorial is over.
    // Killing an ID with no running timer is the usual case here.
    engine().tweens.Kill(respawnEnemy1Event);
    engine().tweens.Kill(respawnEnemy2Event);
    if (playerManager && playerManager->playerOne) {
        playerManager->playerOne->OnBlock.Unsubscribe<&TutorialManager::OnBlock>(this);
    }
    ClearEnemyEvents(enemy1);
    ClearEnemyEvents(enemy2);
    status = TutorialStatus::Done;
}

// --- spin checks ---

void TutorialManager::CheckFirstSpin() {
    CheckSpin(enemy1, firstSpinSign, "gyroUp", firstShootSign, "tiltRight");
}

void TutorialManager::CheckSecondSpin() {
    CheckSpin(enemy2, secondSpinSign, "gyroDown", secondShootSign, "tiltLeft");
}

void TutorialManager::CheckSpin(const Enemy* enemy, SkeletonAnimation* spinSign,
                                std::string_view spinAnimation, SkeletonAnimation* shootSign,
                                std::string_view shootAnimation) {
    if (!enemy || !gyro) return;
    // The alignment factor is turned into an error that shrinks as the aim improves. With a
    // threshold of 0.1, a factor of 0.95 gives 0.05 and shows the shoot sign, while 0.8 gives 0.2
    // and shows the spin sign.
    const float misalignment = 1.0f - gyro->GetAlignmentFactor(enemy->transform().position().XY());
    // The flag lets the signs change only when the threshold is crossed. Without it the looping
    // animation would be set again every frame and never get past its start.
    if (!isShowingShootingSign) {
        if (misalignment <= shootingThreshold) {
            EnableAnimation(spinSign, false, "");
            EnableAnimation(shootSign, true, shootAnimation);
            isShowingShootingSign = true;
        }
    } else if (misalignment > shootingThreshold) {
        EnableAnimation(spinSign, true, spinAnimation);
        EnableAnimation(shootSign, false, "");
        isShowingShootingSign = false;
    }
}

// --- enemies ---

void TutorialManager::InitEnemy(Enemy* enemy) {
    if (!enemy) return;
    // Gives the tutorial's enemies the same area radius and projectile and effect pools that the
    // manager holds, so they draw on shared pools instead of needing their own.
    if (enemyManager) {
        enemy->SetManager(enemyManager);
        enemy->SetAreaRadius(EnemyManager::gameAreaRadius);
        enemy->projectilePool = enemyManager->projectilePool;
        enemy->bloodPfxPool = enemyManager->bloodPfxPool;
        enemy->explosionPfxPool = enemyManager->explosionPfxPool;
    }
    if (target) enemy->SetTarget(&target->transform());
    enemy->Deactivate();
}

void TutorialManager::SpawnEnemy(Enemy* enemy, int angle, bool lockShooting) {
    // Without a manager there is no spawn position to ask for, so the enemy stays as it is.
    if (!enemy || !enemyManager) return;
    const Vector3 position = enemyManager->GetSpawnPosition(angle);
    enemy->transform().SetPosition(position);
    enemy->Spawn(position);
    // The lock is set explicitly both ways because the enemies are reused: enemy1 is locked for
    // the first spin and has to shoot in the projectile step.
    if (lockShooting) {
        enemy->LockShooting();
    } else {
        enemy->UnLockShooting();
    }
    enemy->EnableAggression(false);
    enemy->waves = enemyManager->waves;
    enemy->camShake = enemyManager->camShake;
    // Exactly 2 s before each shot, so the player can learn the rhythm.
    enemy->shootDelay = kShotDelay;
    enemy->shootRandomRange = 0.0f;
}

void TutorialManager::RespawnEnemy(Enemy* enemy) {
    // The angle is worked out now, not when the timer fires, so a change of step during the 1
    // second wait does not move the spawn point. The timer carries the enemy's own ID so that it
    // can be cancelled.
    const int angle = GetSpawnAngle(enemy);
    engine().tweens.Timer(kRespawnDelay).SetId(GetSpawnEventName(enemy)).OnComplete([this, enemy, angle] {
        SpawnEnemy(enemy, angle, false);
    });
}

void TutorialManager::OnEnemyKill(Object* /*sender*/, const KillEventArgs* e) {
    auto* enemy = e ? dynamic_cast<Enemy*>(e->actor) : nullptr;
    if (!enemy) return;
    HandleEnemyKill(*enemy);
    const bool isEnemy1 = enemy == enemy1;
    // Each projectile step brings back only its own enemy: enemy1 while the player learns to be
    // hit, enemy2 while learning to block. Enemy1 killed in the block step takes the other branch
    // and loses its handlers.
    if ((status == TutorialStatus::ShootProjectile && isEnemy1) ||
        (status == TutorialStatus::BlockProjectile && !isEnemy1)) {
        RespawnEnemy(enemy);
    } else {
        ClearEnemyEvents(enemy);
    }
}

void TutorialManager::OnEnemyShot(Object* /*sender*/, const ShootingEventArgs* e) {
    if (!e || !enemyManager) return;
    WarningSignal* signal = enemyManager->ShowWarningSignal(e->shootingPosition);
    // Ties the signal to the projectile it warns about; either may be missing, and then the shot
    // goes on without the link.
    if (signal && e->projectile) e->projectile->warningSignal = signal;
}

void TutorialManager::HandleEnemyKill(const Enemy& enemy) {
    // Vibration does not depend on the manager, so it comes before the check. The wave, shake and
    // blood splat take their settings from the manager, and each is skipped if its object is
    // absent.
    Vibration::Vibrate(kKillVibration);
    if (!enemyManager) return;
    const Vector3 position = enemy.transform().position();
    if (enemyManager->waves) {
        enemyManager->waves->SetWave(enemyManager->explosionTime, enemyManager->explosionRadius,
                                     position.XY());
    }
    if (enemyManager->camShake) {
        enemyManager->camShake->Shake(enemyManager->killShakeBounces, enemyManager->killShakeRadius,
                                      enemyManager->killShakeTime, kKillShakePriority);
    }
    if (enemyManager->bloodSplatter) enemyManager->bloodSplatter->ShowBloodSplat(position, enemy.bloodColor);
}

// Removes only the handlers of the projectile steps; those of the spin steps unsubscribe
// themselves on the kill.
void TutorialManager::ClearEnemyEvents(Enemy* enemy) {
    if (!enemy) return;
    enemy->OnKill.Unsubscribe<&TutorialManager::OnEnemyKill>(this);
    enemy->OnShot.Unsubscribe<&TutorialManager::OnEnemyShot>(this);
}

int TutorialManager::GetSpawnAngle(const Enemy* enemy) const {
    const bool isEnemy1 = enemy == enemy1;
    // Each enemy has one angle for the spin steps and another for the projectile steps. Outside
    // those steps the result is 0.
    switch (status) {
        case TutorialStatus::FirstSpin:
        case TutorialStatus::SecondSpin:
            return isEnemy1 ? firstShootEnemyAngle : secondShootEnemyAngle;
        case TutorialStatus::ShootProjectile:
        case TutorialStatus::BlockProjectile:
            return isEnemy1 ? firstProjectileEnemyAngle : secondProjectileEnemyAngle;
        default:
            return 0;
    }
}

const std::string& TutorialManager::GetSpawnEventName(const Enemy* enemy) const {
    // Setting and cancelling a respawn timer must use the same name. Any enemy other than enemy1
    // is taken to be enemy2.
    return enemy == enemy1 ? respawnEnemy1Event : respawnEnemy2Event;
}

// --- signs ---

void TutorialManager::EnableImage(Sprite* sprite, bool enabled) {
    if (sprite) sprite->enabled = enabled;
}

void TutorialManager::EnableAnimation(SkeletonAnimation* animation, bool enabled, std::string_view anim) {
    if (!animation) return;
    // Only the renderer is switched, so a hidden sign's object stays active and can be shown again
    // without further setup. An animation without a renderer can still be played.
    if (auto* renderer = animation->gameObject().GetComponent<Renderer>()) renderer->enabled = enabled;
    if (enabled && !anim.empty()) PlayAnimation(animation, anim, true);
}

void TutorialManager::PlayAnimation(SkeletonAnimation* animation, std::string_view name, bool loop) {
    // Sets the animation on track 0, replacing what runs there, and keeps the component's own loop
    // flag in step with it.
    animation->state().SetAnimation(0, name, loop);
    animation->loop = loop;
}

}  // namespace twintilt
