/*
 * Ties the two shooters, the target and touch input together for a session. Start() hands the
 * shared wave, shake and hit effects to the shooters and their pooled projectiles. Activate() then
 * places and wakes the rig, and CanStartShooting() opens touch input, after which each shot event
 * fires the shooter on its side at the gyro's current roll. The target's death leads to
 * Target_OnKill(), which runs the screen effects, kills the shooters, raises OnGameOver and shows
 * the explosions.
 */
#include "combat/PlayerManager.h"

#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/ShootingManager.h"
#include "combat/WeaponUI.h"
#include "core/Quaternion.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

constexpr float kGameOverVibration = 0.75f;  // seconds
constexpr float kDebugWeaponDelay = 2.0f;    // seconds
// Higher than the 2 passed for shots and blocks and the 4 passed for a hit on the target.
constexpr int kKillShakePriority = 5;

// Calls `wire` on every Projectile of the shooter's own pool.
template <typename Wire>
void ForEachOwnProjectile(PlayerActor* player, Wire wire) {
    if (!player || !player->projectilePool) return;
    for (PooledSprite* member : player->projectilePool->pooledSprites) {
        if (auto* projectile = dynamic_cast<Projectile*>(member)) wire(*projectile);
    }
}

}  // namespace

// Without a gyro the shooters fire at angle 0.
float PlayerManager::AimAngle() const { return gyro ? gyro->eulerAngles.z : 0.0f; }

void PlayerManager::SetProjectileWave(PlayerActor* _player) {
    ForEachOwnProjectile(_player, [this](Projectile& projectile) { projectile.waves = waves; });
    if (_player) _player->waves = waves;
}

void PlayerManager::SetProjectileHitPfx(PlayerActor* _player) {
    ForEachOwnProjectile(_player,
                         [this](Projectile& projectile) { projectile.hitPfx = projectileHitPfxPool; });
}

void PlayerManager::SetProjectileShake(PlayerActor* _player) {
    ForEachOwnProjectile(_player, [this](Projectile& projectile) { projectile.camShake = camShake; });
}

void PlayerManager::Start() {
    transform().SetPosition(Vector3::Zero());
    if (waves) {
        SetProjectileWave(playerOne);
        SetProjectileWave(playerTwo);
    }
    if (projectileHitPfxPool) {
        SetProjectileHitPfx(playerOne);
        SetProjectileHitPfx(playerTwo);
    }
    if (camShake) {
        if (playerOne) playerOne->camShake = camShake;
        if (playerTwo) playerTwo->camShake = camShake;
        if (target) target->camShake = camShake;
        SetProjectileShake(playerOne);
        SetProjectileShake(playerTwo);
    }
}

void PlayerManager::ActivatePlayer(PlayerActor* _player, float _distanceFactor) {
    if (!_player) return;
    // With distanceFromCenter at 3, the factors -1 and 1 put the shooters at x = -3 and x = 3.
    _player->transform().SetPosition({distanceFromCenter * _distanceFactor, heightOffset, 0.0f});
    _player->SetIdle();
    _player->Activate();
}

void PlayerManager::Activate() {
    isActive = true;
    if (target) target->Activate();
    ActivatePlayer(playerOne, -1.0f);
    ActivatePlayer(playerTwo, 1.0f);
    if (target) {
        // Activate() runs again for each session, and a second subscription could run the
        // game-over sequence twice for one death.
        target->OnKill.Unsubscribe<&PlayerManager::Target_OnKill>(this);
        target->OnKill.Subscribe<&PlayerManager::Target_OnKill>(this);
    }
    if (bloodSplatter) bloodSplatter->Deactivate();
    // Repeats the wiring from Start() because waves may have been set or changed since; with no
    // null test here, a cleared pointer reaches the projectiles too.
    SetProjectileWave(playerOne);
    SetProjectileWave(playerTwo);
    if (playerOne && playerOne->weaponUI) playerOne->weaponUI->Hide(true);
    if (playerTwo && playerTwo->weaponUI) playerTwo->weaponUI->Hide(true);
    if (debugWeapon) {
        // SetDebugWeapon() tests the weapon and the shooter again when it runs, since either may
        // have changed during the delay.
        engine().delayedCalls.Invoke(this, "SetDebugWeapon", kDebugWeaponDelay, [this] { SetDebugWeapon(); });
    }
}

void PlayerManager::CanStartShooting() {
    if (!shootingManager) return;
    shootingManager->touchDistance = distanceFromCenter;
    shootingManager->Setup();
    shootingManager->Activate();
    // The same guard against double subscription, as this method can be called again without
    // DeActivate() in between.
    shootingManager->OnShotLeft.Unsubscribe<&PlayerManager::ShootingManager_OnShotLeft>(this);
    shootingManager->OnShotRight.Unsubscribe<&PlayerManager::ShootingManager_OnShotRight>(this);
    shootingManager->OnShotLeft.Subscribe<&PlayerManager::ShootingManager_OnShotLeft>(this);
    shootingManager->OnShotRight.Subscribe<&PlayerManager::ShootingManager_OnShotRight>(this);
}

void PlayerManager::StopShooting() {
    // The shot subscriptions stay in place, so ResumeShooting() only has to reactivate the
    // manager; DeActivate() is what removes them.
    if (shootingManager) shootingManager->DeActivate();
}

void PlayerManager::ResumeShooting() {
    if (shootingManager) shootingManager->Activate();
}

void PlayerManager::DeActivate() {
    isActive = false;
    // Levels the rig for good, since Update() no longer turns it once isActive is false.
    transform().SetRotation(Quaternion::Identity());
    if (!shootingManager) return;
    shootingManager->DeActivate();
    shootingManager->OnShotLeft.Unsubscribe<&PlayerManager::ShootingManager_OnShotLeft>(this);
    shootingManager->OnShotRight.Unsubscribe<&PlayerManager::ShootingManager_OnShotRight>(this);
}

void PlayerManager::SetDebugWeapon() {
    if (debugWeapon && playerOne) playerOne->SetWeapon(debugWeapon);
}

void PlayerManager::ShootingManager_OnShotLeft(Object* /*sender*/, const ShootEventArgs* /*args*/) {
    if (playerOne) playerOne->Shoot(AimAngle());
}

void PlayerManager::ShootingManager_OnShotRight(Object* /*sender*/, const ShootEventArgs* /*args*/) {
    if (playerTwo) playerTwo->Shoot(AimAngle());
}

void PlayerManager::Update() {
    if (!isActive) return;
    // AimAngle() reads the z of these same angles, so the rig and its shots turn together.
    if (gyro) transform().SetRotation(Quaternion::Euler(gyro->eulerAngles));
    if (!engine().isDevelopmentBuild()) return;
    const Input& input = engine().input;
    // The arrow keys bypass the shooting manager, so they fire as soon as the rig is active, even
    // before touch input is open. Left wins if both go down in one frame.
    if (input.GetKeyDown(KeyCode::LeftArrow)) {
        if (playerOne) playerOne->Shoot(AimAngle());
    } else if (input.GetKeyDown(KeyCode::RightArrow)) {
        if (playerTwo) playerTwo->Shoot(AimAngle());
    }
}

void PlayerManager::KillPlayers() {
    if (playerOne) playerOne->Kill();
    if (playerTwo) playerTwo->Kill();
    if (!bloodSplatter) return;
    // Actor::Kill() hides an actor without destroying it, so its position and colour can still be
    // read here.
    if (playerOne) bloodSplatter->ShowBloodSplat(playerOne->transform().position(), playerOne->bloodColor);
    if (playerTwo) bloodSplatter->ShowBloodSplat(playerTwo->transform().position(), playerTwo->bloodColor);
}

void PlayerManager::ExplodePlayers() {
    if (!explosionPfxPool || !playerOne || !playerTwo) return;
    PFX* first = explosionPfxPool->GetPFX();
    if (!first) return;
    first->Activate(playerOne->transform().position().XY(), playerOne->bloodColor);
    // The pool may run short: with one effect left, only the first shooter's explosion is shown.
    if (PFX* second = explosionPfxPool->GetPFX()) {
        second->Activate(playerTwo->transform().position().XY(), playerTwo->bloodColor);
    }
}

// Runs only the aftermath: the target itself is not killed and its OnKill is not raised. The null
// arguments do no harm because the handler reads neither parameter.
void PlayerManager::GameOverAsIfKilled() { Target_OnKill(target, nullptr); }

void PlayerManager::Target_OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) {
    if (waves) waves->SetWave(waveTime, waveSize, Vector2{0.0f, 0.0f});
    Vibration::Vibrate(kGameOverVibration);
    if (camShake) camShake->Shake(killShakeBounces, killShakeRadius, killShakeTime, kKillShakePriority);
    // The shooters die before OnGameOver is raised, so its handlers find them already killed. The
    // explosions start after the handlers return and use the positions the shooters have by then.
    KillPlayers();
    const GameOverEventArgs args;
    OnGameOver.Raise(this, &args);
    ExplodePlayers();
}

}  // namespace twintilt
