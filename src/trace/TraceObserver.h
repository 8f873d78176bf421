#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/GameScene.h"
#include "core/Enums.h"
#include "core/EventArgs.h"

namespace twintilt {

class HeadlessDevice;
class Object;
class TraceWriter;
class Weapon;
struct MusicOperationArgs;

// Watches a running game scene from outside and reports what happens to the trace: engine output
// through the headless device's observers, game events through the game's own events, and the
// rest (state changes, heals, weapons) by comparing each frame with the last.
class TraceObserver {
public:
    TraceObserver(TraceWriter& trace, const GameSceneRefs& refs, HeadlessDevice& device);
    TraceObserver(const TraceObserver&) = delete;
    TraceObserver& operator=(const TraceObserver&) = delete;

    void AfterFrame();
    [[nodiscard]] nlohmann::json Snapshot() const;
    [[nodiscard]] nlohmann::json Summary() const;
    [[nodiscard]] const std::vector<std::int64_t>& ScoresReported() const { return scores; }
    // Seconds of the last session that started (the current one while it runs).
    [[nodiscard]] float LastSessionTime() const;

    void Enemy_OnSpawned(Object* sender, const SpawnEventArgs* args);
    void Enemy_OnShot(Object* sender, const ShootingEventArgs* args);
    void Enemy_OnKill(Object* sender, const KillEventArgs* args);
    void Player_OnShot(Object* sender, const ShootingEventArgs* args);
    void Player_OnBlock(Object* sender, const BlockEventArgs* args);
    void Target_OnHurt(Object* sender, const HurtEventArgs* args);
    void Powerup_OnDestroyed(Object* sender, const PowerupDestroyedEventArgs* args);
    void PlayerManager_OnGameOver(Object* sender, const GameOverEventArgs* args);
    void MusicPlayer_OnOperation(Object* sender, const MusicOperationArgs* args);

private:
    void Subscribe();
    void HookDevice();
    void Game(const char* event, nlohmann::json fields);
    [[nodiscard]] const char* SideOf(const Object* shooter) const;

    TraceWriter* trace;
    const GameSceneRefs* refs;
    HeadlessDevice* device;
    std::vector<std::int64_t> scores;
    GameState_t lastState = GameState_t::Splash;
    bool stateReported = false;
    int lastTargetHealth = 0;
    Weapon* lastWeapons[2] = {nullptr, nullptr};
    float lastSessionTime = 0.0f;
};

}  // namespace twintilt
