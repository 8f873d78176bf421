/*
 * Gathers at construction what has to be watched, then tests it after every frame. The constructor
 * collects the pooled sprites and enemies, and WatchScreens and WatchSession register closures
 * that count the live handlers of an event, each with its upper limit. AfterFrame runs the angle,
 * pool and subscription checks in turn and returns the first breach as a sentence; it also takes
 * the memory baseline that Finish compares against. The closures and lists point into the scene,
 * so the scene has to outlive the monitor.
 */
#include "monitor/SoakMonitor.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <set>

#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "combat/ShootingManager.h"
#include "combat/Weapon.h"
#include "content/GameScene.h"
#include "effects/BloodSplatter.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/SpawnAngleManager.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/TiltWarningManager.h"
#include "platform/GameObject.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"

namespace twintilt {

namespace {

// Valid spawn angles are whole degrees from 0 to 359, which lets them index the tables in
// CheckAngles directly.
constexpr int kAngles = 360;

// Bytes of the process's resident memory, or -1 when the system does not tell.
long ResidentBytes() {
    // Linux reports sizes here in pages, the total first and the resident part second. With
    // 4096-byte pages, 5000 resident pages come to 20480000 bytes.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long size = 0;
    long resident = -1;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : -1;
}

std::string Angle(int angle) { return "spawn angle " + std::to_string(angle); }

}  // namespace

SoakMonitor::SoakMonitor(const GameSceneRefs& sceneRefs) : refs(&sceneRefs) {
    auto addPool = [this](const PoolOfSprites* pool) {
        // A missing pool is skipped. Only pointers are copied, once, so sprites added to a pool
        // later would not be watched.
        if (pool) pooled.insert(pooled.end(), pool->pooledSprites.begin(), pool->pooledSprites.end());
    };
    addPool(sceneRefs.enemyManager->projectilePool);
    addPool(sceneRefs.enemyManager->warningSignalPool);
    addPool(sceneRefs.playerOne->projectilePool);
    addPool(sceneRefs.playerTwo->projectilePool);
    for (const Weapon* weapon : sceneRefs.weapons) addPool(weapon->projectiles);
    addPool(sceneRefs.powerupManager->weaponSignals);
    addPool(sceneRefs.powerupManager->healthSignals);
    addPool(sceneRefs.bloodSplatter->bloodPool);
    // The set drops repeats, so a smaller size means some sprite was collected more than once.
    // This includes one pool reached by two routes, such as two weapons sharing it. The breach is
    // only stored here, as a constructor cannot return it; AfterFrame reports it.
    if (std::set<const PooledSprite*>(pooled.begin(), pooled.end()).size() != pooled.size()) {
        badPools = "a pooled sprite belongs to two pools, or twice to one";
    }
    enemies.assign(sceneRefs.enemyPool->enemies.begin(), sceneRefs.enemyPool->enemies.end());
    // The tutorial's two enemies are added beside the pool's members, so CheckPools covers them
    // too. CheckAngles walks only the pool and leaves them out.
    enemies.push_back(sceneRefs.tutorialManager->enemy1);
    enemies.push_back(sceneRefs.tutorialManager->enemy2);
    WatchScreens(sceneRefs);
    WatchSession(sceneRefs);
}

// The controller's handlers on the screens' events: which are subscribed is the navigation.
void SoakMonitor::WatchScreens(const GameSceneRefs& scene) {
    GameManager* flow = scene.gameManager;
    const MainMenuManager& menu = *scene.mainMenuManager;
    // Once sets only an upper limit: a handler that is not subscribed at the moment passes, since
    // screens subscribe and unsubscribe as they open and close. It counts this one handler with
    // this receiver, so other listeners on the event do not matter.
    Once<&GameManager::MainMenuManager_OnStartGame>("menu start", menu.OnStartGame, flow);
    Once<&GameManager::MainMenuManager_OnDailyGame>("menu daily", menu.OnDailyGame, flow);
    Once<&GameManager::MainMenuManager_OnOptions>("menu options", menu.OnOptions, flow);
    Once<&GameManager::ShowScore>("menu scores", menu.OnScores, flow);
    const OptionsManager& options = *scene.optionsManager;
    Once<&GameManager::OptionsManager_OnBackPressed>("options back to the menu", options.OnBackPressed, flow);
    Once<&GameManager::PauseManager_OptionsOnBackPressed>("options back to pause", options.OnBackPressed,
                                                          flow);
    Once<&GameManager::GameOverManager_OptionsOnBackPressed>("options back to game over",
                                                             options.OnBackPressed, flow);
    // The three entries above each limit one handler and would all pass if two different openers
    // were subscribed together. This limit on the total catches that: one back press must not lead
    // to two places.
    AtMost("options back (one opener at a time)", options.OnBackPressed, 1);
    Once<&GameManager::OptionsManager_OnSFXPressed>("options sfx", options.OnSFXPressed, flow);
    Once<&GameManager::OptionsManager_OnMusicPressed>("options music", options.OnMusicPressed, flow);
    Once<&GameManager::OptionsManager_OnWavePressed>("options wave", options.OnWavePressed, flow);
    Once<&GameManager::OptionsManager_OnShakePressed>("options shake", options.OnShakePressed, flow);
    Once<&GameManager::OptionsManager_OnVibrationPressed>("options vibration", options.OnVibrationPressed,
                                                          flow);
    const PauseManager& pause = *scene.pauseManager;
    Once<&GameManager::PauseManager_OnUnPause>("pause back", pause.OnUnPause, flow);
    Once<&GameManager::PauseManager_OnOptions>("pause options", pause.OnOptions, flow);
    if (pause.pauseButton)
        Once<&GameManager::PauseButton_OnTouch>("pause button", pause.pauseButton->OnTouch, flow);
    const GameOverManager& gameOver = *scene.gameOverManager;
    Once<&GameManager::GameOverManager_OnRetryPressed>("game over retry", gameOver.OnRetryPressed, flow);
    Once<&GameManager::GameOverManager_OnOptionsPressed>("game over options", gameOver.OnOptionsPressed,
                                                         flow);
    Once<&GameManager::ShowScore>("game over scores", gameOver.OnScoresPressed, flow);
    const TiltWarningManager& tilt = *scene.tiltWarningManager;
    Once<&GameManager::TiltWarningManager_OnShow>("tilt warning show", tilt.OnShow, flow);
    Once<&GameManager::TiltWarningManager_OnBack>("tilt warning back", tilt.OnBack, flow);
    Once<&GameManager::EndSession>("game over of the player manager", scene.playerManager->OnGameOver, flow);
}

// Handlers that managers, enemies and pickups subscribe on every activation. Those the game keeps
// to itself are bounded by count: the events' other handlers are the ones subscribed now.
void SoakMonitor::WatchSession(const GameSceneRefs& scene) {
    // AtMost adds its number to the handlers present at this moment. If an observer already
    // listens to the event, the limit becomes 1 + 1 = 2, and the observer does not use up the
    // game's share.
    AtMost("left shots of the shooting manager", scene.shootingManager->OnShotLeft, 1);
    AtMost("right shots of the shooting manager", scene.shootingManager->OnShotRight, 1);
    AtMost("target kill", scene.target->OnKill, 1);
    for (const Enemy* enemy : scene.enemyPool->enemies) {
        const std::string name = enemy->gameObject().name;
        const bool teleports = dynamic_cast<const EnemyTeleport*>(enemy) != nullptr;
        // An EnemyTeleport is allowed one more kill handler than other enemies. The limit is on
        // the total, so it does not tell which handler was doubled.
        AtMost(name + " kill", enemy->OnKill, teleports ? 3 : 2);
        AtMost(name + " shot", enemy->OnShot, 1);
        AtMost(name + " hurt", enemy->hurtbox->OnHurt, 1);
    }
    PowerupManager* powerups = scene.powerupManager;
    Once<&PowerupManager::WeaponSpawner_OnSpawn>("left weapon spawner", powerups->leftWeaponSpawner.OnSpawn,
                                                 powerups);
    Once<&PowerupManager::WeaponSpawner_OnSpawn>("right weapon spawner", powerups->rightWeaponSpawner.OnSpawn,
                                                 powerups);
    Once<&PowerupManager::HealthSpawner_OnSpawn>("health spawner", powerups->healthSpawner.OnSpawn, powerups);
    Once<&PowerupManager::Target_OnHurt>("target hurt", scene.target->OnHurt, powerups);
    for (Powerup* pickup : powerups->weaponPowerups->powerups) {
        const std::string name = pickup->gameObject().name;
        Once<&PowerupManager::WeaponPowerup_OnDestroyed>(name + " destroyed", pickup->OnDestroyed, powerups);
        Once<&PowerupManager::WeaponPowerup_OnDeactivated>(name + " deactivated", pickup->OnDeactivated,
                                                           powerups);
    }
    for (Powerup* pickup : powerups->healthPowerups->powerups) {
        const std::string name = pickup->gameObject().name;
        Once<&PowerupManager::HealthPowerup_OnDestroyed>(name + " destroyed", pickup->OnDestroyed, powerups);
        Once<&PowerupManager::HealthPowerup_OnDeactivated>(name + " deactivated", pickup->OnDeactivated,
                                                           powerups);
    }
    for (const PoolOfPowerups* pool : {powerups->weaponPowerups, powerups->healthPowerups}) {
        for (Powerup* pickup : pool->powerups) {
            // The hurtbox is looked up on the pickup's own object, and a pickup without one simply
            // gets no entry. Here the receiver is the pickup itself, not the manager.
            if (const Hurtbox* hurtbox = pickup->gameObject().GetComponent<Hurtbox>()) {
                Once<&Powerup::HurtBox_OnHurt>(pickup->gameObject().name + " hurt", hurtbox->OnHurt, pickup);
            }
        }
    }
    TutorialManager* tutorial = scene.tutorialManager;
    // Each tutorial enemy has a kill handler of its own, while the loop below watches the handlers
    // both share. These are separate entries because Once counts one handler at a time.
    Once<&TutorialManager::FirstShootEnemy_OnKill>("tutorial first kill", tutorial->enemy1->OnKill, tutorial);
    Once<&TutorialManager::SecondShootEnemy_OnKill>("tutorial second kill", tutorial->enemy2->OnKill,
                                                    tutorial);
    for (Enemy* enemy : {tutorial->enemy1, tutorial->enemy2}) {
        Once<&TutorialManager::OnEnemyKill>("tutorial kill", enemy->OnKill, tutorial);
        Once<&TutorialManager::OnEnemyShot>("tutorial shot", enemy->OnShot, tutorial);
    }
    Once<&TutorialManager::OnProjectileHit>("tutorial shot down", scene.playerTwo->OnProjectileHit, tutorial);
    Once<&TutorialManager::OnBlock>("tutorial block", scene.playerOne->OnBlock, tutorial);
}

// Tallies the angles in two tables, one for those free in the pools and one for those held by
// active enemies and pickups, and returns at the first conflict. The tables are local arrays that
// start at zero on each call, so no tally carries over between frames.
std::optional<std::string> SoakMonitor::CheckAngles() const {
    const SpawnAngleManager& angles = *refs->spawnAngleManager;
    std::array<unsigned char, kAngles> free{};
    // Both sides fill the same table, so an angle listed once on the left and once on the right is
    // also reported as free twice.
    for (const std::vector<int>* pool : {&angles.spawnAnglesLeft, &angles.spawnAnglesRight}) {
        for (const int angle : *pool) {
            if (angle < 0 || angle >= kAngles) return Angle(angle) + " is in a pool";
            // The post-increment tests the earlier count: the first sighting of an angle sees 0
            // and passes, the second sees 1 and is reported. No entry goes beyond 2, so the small
            // counter type cannot overflow.
            if (free[static_cast<std::size_t>(angle)]++ > 0) return Angle(angle) + " is free twice";
        }
    }
    // Holders keep their angle after a session ends, when the pools are refilled.
    if (!refs->enemyManager->IsSessionActive()) return std::nullopt;
    std::array<unsigned char, kAngles> held{};
    // Records one holder's angle and returns the breach it causes, if there is one. For example,
    // if 45 is still in a pool while an active enemy has it, held[45] was 0 and passes, but
    // free[45] is 1, so the enemy is reported as holding a free angle.
    auto hold = [&](int angle, const std::string& holder) -> std::optional<std::string> {
        // A negative angle means the holder has none, so it is no breach here, whereas in a pool
        // it is.
        if (angle < 0) return std::nullopt;
        if (angle >= kAngles) return holder + " holds " + Angle(angle);
        if (held[static_cast<std::size_t>(angle)]++ > 0) return Angle(angle) + " is held twice";
        if (free[static_cast<std::size_t>(angle)] > 0)
            return holder + " holds " + Angle(angle) + ", which is free";
        return std::nullopt;
    };
    for (const Enemy* enemy : refs->enemyPool->enemies) {
        // Only active holders count; an inactive enemy may still carry the angle of its last use,
        // which can be free again or belong to another.
        if (!enemy->IsActive()) continue;
        if (auto broken = hold(enemy->spawnAngle, enemy->gameObject().name)) return broken;
    }
    for (const PoolOfPowerups* pool :
         {refs->powerupManager->weaponPowerups, refs->powerupManager->healthPowerups}) {
        for (const Powerup* pickup : pool->powerups) {
            if (!pickup->IsActive()) continue;
            // Pickups share the `held` table with the enemies above, so an enemy and a pickup on
            // the same angle are reported as well.
            if (auto broken = hold(pickup->spawnAngle, pickup->gameObject().name)) return broken;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SoakMonitor::CheckPools() const {
    for (const PooledSprite* member : pooled) {
        // The two flags must agree in both directions: a sprite in use but hidden is as much a
        // breach as a free one left on screen. The message is built only after a mismatch, which
        // keeps the normal path free of allocation.
        if (member->IsActive() != member->gameObject().activeSelf()) {
            return member->gameObject().name +
                   (member->IsActive() ? " is in use but hidden" : " is free but shown");
        }
    }
    for (const Enemy* enemy : enemies) {
        if (enemy->IsActive() != enemy->gameObject().activeSelf()) {
            return enemy->gameObject().name +
                   (enemy->IsActive() ? " is active but hidden" : " is inactive but shown");
        }
    }
    return std::nullopt;
}

std::optional<std::string> SoakMonitor::CheckSubscriptions() const {
    for (const Subscriptions& watched : subscriptions) {
        // Asks the live event for its count on every call, so a handler doubled by a second
        // activation shows up after the frame in which it happened.
        const std::size_t count = watched.count();
        if (count > watched.most) {
            return watched.what + ": " + std::to_string(count) + " subscriptions, at most " +
                   std::to_string(watched.most) + " expected";
        }
    }
    return std::nullopt;
}

// The checks run in a fixed order and stop at the first breach, so one call reports one problem
// even if several exist. A pool fault found at construction is returned on every call, ahead of
// everything else.
std::optional<std::string> SoakMonitor::AfterFrame(double realTime) {
    if (badPools) return badPools;
    if (auto broken = CheckAngles()) return broken;
    if (auto broken = CheckPools()) return broken;
    if (auto broken = CheckSubscriptions()) return broken;
    // Taken on the first frame at or after 600 s that passes all checks above. If the reading
    // fails it returns -1, the baseline stays negative and the next frame tries again; once set,
    // it is never replaced.
    if (baselineMemory < 0 && realTime >= kMemoryBaseline) baselineMemory = ResidentBytes();
    return std::nullopt;
}

std::optional<std::string> SoakMonitor::Finish() const {
    // A negative baseline means that the run ended before 600 s or that memory could not be read,
    // so there is nothing to compare.
    if (baselineMemory < 0) return std::nullopt;
    const long now = ResidentBytes();
    // Growth of exactly 1 MiB still passes, and so does any shrinking, because the difference is
    // signed. A failed reading at the end counts as no result, not as a breach.
    if (now < 0 || now - baselineMemory <= kMemoryMargin) return std::nullopt;
    return "resident memory grew from " + std::to_string(baselineMemory / 1024) + " KiB at " +
           std::to_string(static_cast<int>(kMemoryBaseline)) + " s to " + std::to_string(now / 1024) + " KiB";
}

}  // namespace twintilt
