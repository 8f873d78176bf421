#pragma once

#include <optional>
#include <vector>

#include "core/EventArgs.h"

namespace twintilt {

class Object;
struct GameSceneRefs;

// What happened to the player in one slice of session time.
struct SessionWindow {
    double played = 0.0;     // seconds of session spent in it
    double enemyTime = 0.0;  // enemies alive times seconds, summed over its frames
    int enemyShots = 0;
    int hitsTaken = 0;  // hits on the target, the last one included
    int kills = 0;
};

// Counts, per 15 s of session time, what one run went through: how long it played there, how
// many enemies were alive, the enemy shots fired, the hits taken and the kills, and when the
// first enemy shot of the session came. It listens to the scene's events from construction to
// destruction; the scene must outlive it. Only sessions count (not the tutorial).
class SessionRecorder {
public:
    static constexpr float kWindow = 15.0f;  // seconds of session time per window

    explicit SessionRecorder(const GameSceneRefs& refs);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Call after every frame.
    void AfterFrame();

    [[nodiscard]] const std::vector<SessionWindow>& Windows() const { return windows; }
    // Session time of the first enemy shot; none while no enemy has fired.
    [[nodiscard]] std::optional<float> FirstEnemyShot() const { return firstEnemyShot; }

private:
    [[nodiscard]] bool InSession() const;
    // The window of the session time now, made when first reached.
    SessionWindow& Now();
    void Enemy_OnShot(Object* sender, const ShootingEventArgs* args);
    void Enemy_OnKill(Object* sender, const KillEventArgs* args);
    void Target_OnHurt(Object* sender, const HurtEventArgs* args);
    void Target_OnKill(Object* sender, const KillEventArgs* args);

    const GameSceneRefs* refs;
    std::vector<SessionWindow> windows;
    std::optional<float> firstEnemyShot;
};

}  // namespace twintilt
