/*
 * Feeds the trace from a live scene. The constructor wires all event handlers and device
 * callbacks, so lines are written as things happen, while AfterFrame is called once the frame has
 * run and compares the scene with the values it remembered. Snapshot and Summary write nothing:
 * they build JSON for the caller from the scene, the collected scores and the last session time.
 * Most scene parts may be null and are then skipped, but the game manager must exist. The writer,
 * scene references and device are held as plain pointers and have to outlive their use here.
 */
#include "trace/TraceObserver.h"

#include <cmath>

#include "backends/headless/HeadlessDevice.h"
#include "combat/Gyro.h"
#include "combat/Health.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "combat/Weapon.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySpin.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "flow/MusicPlayer.h"
#include "platform/AudioClip.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "powerups/HealthPowerup.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "trace/TraceWriter.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

namespace {

using nlohmann::json;

// Tests the derived types one by one; whatever matches none of them, a plain Enemy included, is
// reported as "enemy".
const char* KindOf(const Enemy& enemy) {
    if (dynamic_cast<const EnemyCamouflage*>(&enemy)) return "camouflage";
    if (dynamic_cast<const EnemySpin*>(&enemy)) return "spin";
    if (dynamic_cast<const EnemyTeleport*>(&enemy)) return "teleport";
    return "enemy";
}

const char* KindOf(const Powerup& powerup) {
    // Everything that is not a HealthPowerup counts as "weapon", so another kind of powerup would
    // need its own case here.
    return dynamic_cast<const HealthPowerup*>(&powerup) ? "health" : "weapon";
}

// A missing clip becomes an explicit JSON null, so the key stays in the line.
json ClipName(const AudioClip* clip) { return clip ? json(clip->name) : json(nullptr); }

// A pool of 30 sprites with 4 active gives 4, and a null pool gives 0. The members themselves must
// not be null.
int CountActive(const PoolOfSprites* pool) {
    int count = 0;
    if (pool == nullptr) return 0;
    for (const PooledSprite* member : pool->pooledSprites) count += member->IsActive() ? 1 : 0;
    return count;
}

// Visits inactive powerups too, weapon pool first. Subscribe relies on that, because a powerup has
// to be hooked before it comes into play; Snapshot filters out the inactive ones itself.
template <typename Visit>
void ForEachPowerup(const PowerupManager* manager, Visit visit) {
    if (manager == nullptr) return;
    for (const PoolOfPowerups* pool : {manager->weaponPowerups, manager->healthPowerups}) {
        if (pool == nullptr) continue;
        for (Powerup* powerup : pool->powerups) visit(*powerup);
    }
}

// The enemy pool's enemies, then the tutorial's own two, each with whether it is the tutorial's.
template <typename Visit>
void ForEachEnemy(const GameSceneRefs& refs, Visit visit) {
    if (refs.enemyPool) {
        for (const Enemy* enemy : refs.enemyPool->enemies) visit(*enemy, false);
    }
    if (refs.tutorialManager) {
        for (const Enemy* enemy : {refs.tutorialManager->enemy1, refs.tutorialManager->enemy2}) {
            if (enemy != nullptr) visit(*enemy, true);
        }
    }
}

// Width and height in screen pixels of the button's touch area.
Vector2 ScreenSize(const NamedButton& button) {
    // Without a camera there is nothing to project with, so the size is zero by zero.
    if (button.camera == nullptr) return {};
    if (button.screenButton) {
        // Extents are half sizes given as a fraction of the screen, hence the doubling: 0.1 on a
        // camera 1000 pixels wide gives 0.1 * 2 * 1000 = 200 pixels.
        const Vector3 extents = button.screenButton->bounds.extents;
        return {extents.x * 2.0f * static_cast<float>(button.camera->pixelWidth()),
                extents.y * 2.0f * static_cast<float>(button.camera->pixelHeight())};
    }
    // A button with a camera but no screen button must have a world button. Its size comes from
    // projecting two opposite corners of its bounds.
    const Box3& bounds = button.worldButton->bounds;
    const Vector3 low = button.camera->WorldToScreenPoint(bounds.Min());
    const Vector3 high = button.camera->WorldToScreenPoint(bounds.Max());
    // The projected corners can swap order, depending on how the camera is turned, so only the
    // distance between them counts.
    return {std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
}

}  // namespace

TraceObserver::TraceObserver(TraceWriter& writer, const GameSceneRefs& sceneRefs, HeadlessDevice& headless)
    : trace(&writer), refs(&sceneRefs), device(&headless) {
    Subscribe();
    HookDevice();
}

void TraceObserver::Subscribe() {
    // Hooks every enemy of the pool once, up front, so reused enemies need no new subscription
    // when they spawn. The tutorial's own two enemies are not hooked here, though Snapshot lists
    // them.
    if (refs->enemyPool) {
        for (Enemy* enemy : refs->enemyPool->enemies) {
            enemy->OnSpawned.Subscribe<&TraceObserver::Enemy_OnSpawned>(this);
            enemy->OnShot.Subscribe<&TraceObserver::Enemy_OnShot>(this);
            enemy->OnKill.Subscribe<&TraceObserver::Enemy_OnKill>(this);
        }
    }
    for (PlayerActor* player : {refs->playerOne, refs->playerTwo}) {
        if (player == nullptr) continue;
        player->OnShot.Subscribe<&TraceObserver::Player_OnShot>(this);
        player->OnBlock.Subscribe<&TraceObserver::Player_OnBlock>(this);
    }
    if (refs->target) refs->target->OnHurt.Subscribe<&TraceObserver::Target_OnHurt>(this);
    ForEachPowerup(refs->powerupManager, [this](Powerup& powerup) {
        powerup.OnDestroyed.Subscribe<&TraceObserver::Powerup_OnDestroyed>(this);
    });
    if (refs->playerManager)
        refs->playerManager->OnGameOver.Subscribe<&TraceObserver::PlayerManager_OnGameOver>(this);
    if (refs->musicPlayer)
        refs->musicPlayer->OnOperation.Subscribe<&TraceObserver::MusicPlayer_OnOperation>(this);
}

void TraceObserver::HookDevice() {
    // The callbacks below pass each item on as it happens, so the device is told not to keep
    // records as well. They capture this, which is one reason the observer cannot be copied.
    device->keepRecords = false;
    device->onLog = [this](const HeadlessDevice::LogLine& line) {
        const char* level = line.level == LogLevel::Info      ? "info"
                            : line.level == LogLevel::Warning ? "warning"
                                                              : "error";
        trace->Write("log", {{"text", line.text}, {"level", level}});
    };
    device->onSound = [this](const HeadlessDevice::SoundPlayed& sound) {
        // A sound played at its default volume gets a null volume, which keeps it apart from one
        // played at an explicit level.
        trace->Write("sfx", {{"name", sound.group},
                             {"clip", sound.clip},
                             {"volume", sound.defaultVolume ? json(nullptr) : json(sound.volume)}});
    };
    device->onVibrate = [this](int ms) { trace->Write("vibrate", {{"ms", ms}}); };
    device->RecordingSettings().onWrite = [this](const RecordingSettingsStore::Write& write) {
        trace->Write("setting", {{"key", write.key}, {"value", write.value}});
    };
    device->gameServices.onCall = [this](const HeadlessGameServices::Call& call) {
        // Other service calls are left out of the trace. A score goes two ways: into the list
        // behind Summary and ScoresReported, and out as a line of its own.
        if (call.what != "reportScore") return;
        scores.push_back(call.score);
        trace->Write("score", {{"leaderboard", call.leaderboardId}, {"score", call.score}});
    };
}

// All game events share the type "game" and differ in "event", so a spawn reads type "game", event
// "spawn", then its fields. The event name is set last and replaces a field with the same key.
void TraceObserver::Game(const char* event, json fields) {
    fields["event"] = event;
    trace->Write("game", std::move(fields));
}

// Compares addresses only: whatever is not player one is "right", so callers should pass one of
// the two players.
const char* TraceObserver::SideOf(const Object* shooter) const {
    return shooter == refs->playerOne ? "left" : "right";
}

void TraceObserver::Enemy_OnSpawned(Object* sender, const SpawnEventArgs* /*args*/) {
    const auto* enemy = dynamic_cast<const Enemy*>(sender);
    if (enemy == nullptr) return;
    const Vector3 p = enemy->transform().position();
    Game("spawn", {{"kind", KindOf(*enemy)}, {"x", p.x}, {"y", p.y}});
}

// The position is the one the event carries for the shot, not the enemy's own transform position.
void TraceObserver::Enemy_OnShot(Object* sender, const ShootingEventArgs* args) {
    const auto* enemy = dynamic_cast<const Enemy*>(sender);
    if (enemy == nullptr || args == nullptr) return;
    Game("shot",
         {{"kind", KindOf(*enemy)}, {"x", args->shootingPosition.x}, {"y", args->shootingPosition.y}});
}

void TraceObserver::Enemy_OnKill(Object* sender, const KillEventArgs* /*args*/) {
    const auto* enemy = dynamic_cast<const Enemy*>(sender);
    if (enemy == nullptr) return;
    const Vector3 p = enemy->transform().position();
    Game("kill", {{"kind", KindOf(*enemy)}, {"x", p.x}, {"y", p.y}});
}

// Shares the "shot" event with enemies; the kind "player" tells them apart, and a side takes the
// place of a position.
void TraceObserver::Player_OnShot(Object* sender, const ShootingEventArgs* /*args*/) {
    Game("shot", {{"kind", "player"}, {"side", SideOf(sender)}});
}

void TraceObserver::Player_OnBlock(Object* sender, const BlockEventArgs* /*args*/) {
    Game("block", {{"side", SideOf(sender)}});
}

// The target needs no null check, because this handler is subscribed only when there is one.
void TraceObserver::Target_OnHurt(Object* /*sender*/, const HurtEventArgs* /*args*/) {
    Game("hurt", {{"health", refs->target->CurrentHealth()}});
}

void TraceObserver::Powerup_OnDestroyed(Object* sender, const PowerupDestroyedEventArgs* args) {
    const auto* powerup = dynamic_cast<const Powerup*>(sender);
    if (powerup == nullptr) return;
    const Vector3 p = powerup->transform().position();
    json fields = {{"kind", KindOf(*powerup)}, {"x", p.x}, {"y", p.y}};
    // The side appears only when the event names an actor, so readers of the trace must allow for
    // a pickup without one.
    if (args && args->actor) fields["side"] = SideOf(args->actor);
    Game("pickup", std::move(fields));
}

void TraceObserver::PlayerManager_OnGameOver(Object* /*sender*/, const GameOverEventArgs* /*args*/) {
    Game("gameover", {{"sessionTime", refs->gameManager->sessionTime}});
}

// Writes only the keys that apply to the operation. If either intro or loop is set, both are
// written, so a loop without an intro shows a null intro.
void TraceObserver::MusicPlayer_OnOperation(Object* /*sender*/, const MusicOperationArgs* args) {
    json fields = {{"op", args->op}};
    if (args->clip) fields["clip"] = ClipName(args->clip);
    if (args->intro || args->loop) {
        fields["intro"] = ClipName(args->intro);
        fields["loop"] = ClipName(args->loop);
    }
    if (std::string_view(args->op) == "mute") fields["muted"] = args->muted;
    trace->Write("music", std::move(fields));
}

void TraceObserver::AfterFrame() {
    const GameManager& game = *refs->gameManager;
    // The flag forces a line on the first call. Without it, a game that starts in Splash, the
    // initial lastState, would not have its first state reported.
    if (!stateReported || game.state != lastState) {
        stateReported = true;
        lastState = game.state;
        trace->Write("state", {{"state", ToString(game.state)}});
    }
    // The time is copied only in these states, so it survives the return to others. A session that
    // ends at 42.5 still gives 42.5 afterwards, whatever the game does with its own counter.
    if (game.state == GameState_t::Session || game.state == GameState_t::Pause ||
        game.state == GameState_t::GameOver) {
        lastSessionTime = game.sessionTime;
    }
    if (refs->target) {
        const int health = refs->target->CurrentHealth();
        // A rise counts as a heal only from above zero on an active target: 3 to 5 is reported
        // with health 5, while 0 to 5 is a refill for a new start and is not. Only the net change
        // per frame is seen, so losing 2 and gaining 2 in one frame gives no line.
        if (refs->target->IsActive() && health > lastTargetHealth && lastTargetHealth > 0) {
            Game("heal", {{"health", health}});
        }
        lastTargetHealth = health;
    }
    const PlayerActor* players[2] = {refs->playerOne, refs->playerTwo};
    for (int i = 0; i < 2; ++i) {
        if (players[i] == nullptr) continue;
        Weapon* weapon = players[i]->weapon;
        // The remembered weapons start as null, so the first weapon of each side is reported too.
        // Losing a weapon writes nothing but is remembered, so getting the same one back later is
        // reported again.
        if (weapon != nullptr && weapon != lastWeapons[i]) {
            Game("weapon", {{"side", i == 0 ? "left" : "right"}, {"weapon", weapon->gameObject().name}});
        }
        lastWeapons[i] = weapon;
    }
}

float TraceObserver::LastSessionTime() const { return lastSessionTime; }

json TraceObserver::Snapshot() const {
    const GameManager& game = *refs->gameManager;
    json snapshot = {{"state", ToString(game.state)},
                     {"sessionTime", game.sessionTime},
                     {"timeScale", game.engine().time.timeScale}};
    // Which run this is: the seed the last session was set up on, and whether it is the day's.
    snapshot["session"] = {{"seed", game.engine().sessions.Seed()}, {"daily", game.dailySession}};
    if (refs->target)
        snapshot["target"] = {{"health", refs->target->CurrentHealth()}, {"max", refs->target->MaxHealth()}};
    json shooters = json::array();
    const PlayerActor* players[2] = {refs->playerOne, refs->playerTwo};
    for (int i = 0; i < 2; ++i) {
        if (players[i] == nullptr) continue;
        shooters.push_back(
            {{"side", i == 0 ? "left" : "right"},
             {"weapon", players[i]->weapon ? json(players[i]->weapon->gameObject().name) : json(nullptr)},
             {"kills", players[i]->EnemiesKilled()},
             {"locked", players[i]->IsShootingLocked()}});
    }
    snapshot["shooters"] = std::move(shooters);
    json enemies = json::array();
    ForEachEnemy(*refs, [&enemies](const Enemy& enemy, bool tutorial) {
        if (!enemy.IsActive()) return;
        const Vector3 p = enemy.transform().position();
        // An enemy without a Health component is still listed, with health 0.
        const Health* health = enemy.gameObject().GetComponent<Health>();
        enemies.push_back({{"kind", KindOf(enemy)},
                           {"x", p.x},
                           {"y", p.y},
                           {"health", health ? health->CurrentHealth() : 0},
                           {"aggressive", enemy.IsAggressive()},
                           {"inPosition", enemy.IsInPosition()},
                           {"tutorial", tutorial}});
    });
    snapshot["enemies"] = std::move(enemies);
    int playerProjectiles = 0;
    // Shooters and weapons each have their own pools, and the sum covers them all: 2 and 1 active
    // from the shooters plus 4 from a weapon give 7. A pool reachable both ways would be counted
    // twice.
    for (const PlayerActor* player : players) {
        if (player != nullptr) playerProjectiles += CountActive(player->projectilePool);
    }
    for (const Weapon* weapon : refs->weapons) playerProjectiles += CountActive(weapon->projectiles);
    snapshot["projectiles"] = {
        {"player", playerProjectiles},
        {"enemy", refs->enemyManager ? CountActive(refs->enemyManager->projectilePool) : 0}};
    json pickups = json::array();
    ForEachPowerup(refs->powerupManager, [&pickups](const Powerup& powerup) {
        if (!powerup.IsActive()) return;
        const Vector3 p = powerup.transform().position();
        pickups.push_back({{"kind", KindOf(powerup)}, {"x", p.x}, {"y", p.y}});
    });
    snapshot["pickups"] = std::move(pickups);
    float roll = refs->gyro ? refs->gyro->eulerAngles.z : 0.0f;
    snapshot["roll"] = roll;
    json buttons = json::array();
    for (const NamedButton& button : refs->buttons) {
        // The x and y are the button's point on screen and w and h its full size, all in pixels,
        // so a test can aim a touch from them.
        const Vector2 centre = button.ScreenPoint();
        const Vector2 size = ScreenSize(button);
        buttons.push_back({{"name", button.name},
                           {"live", button.IsLive()},
                           {"x", centre.x},
                           {"y", centre.y},
                           {"w", size.x},
                           {"h", size.y}});
    }
    snapshot["buttons"] = std::move(buttons);
    return snapshot;
}

json TraceObserver::Summary() const {
    // Uses the remembered session time, not the live counter that Snapshot reads, so it holds
    // after the session has been left.
    return {
        {"state", ToString(refs->gameManager->state)}, {"sessionTime", lastSessionTime}, {"scores", scores}};
}

}  // namespace twintilt
