/*
 * Subscribes to the shots and kills of the pooled enemies and to the hurt and kill events of the
 * target, and adds each one to the window of the current session time. AfterFrame adds what no
 * event reports: the time played and the enemies alive. Both paths go through Now, which finds or
 * creates the window.
 */
#include "monitor/SessionRecorder.h"

#include <cstddef>

#include "combat/PlayerTarget.h"
#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "platform/Engine.h"

namespace twintilt {

namespace {
constexpr std::size_t kReservedWindows = 40;  // ten minutes of session
}  // namespace

SessionRecorder::SessionRecorder(const GameSceneRefs& sceneRefs) : refs(&sceneRefs) {
    windows.reserve(kReservedWindows);
    for (Enemy* enemy : refs->enemyPool->enemies) {
        enemy->OnShot.Subscribe<&SessionRecorder::Enemy_OnShot>(this);
        enemy->OnKill.Subscribe<&SessionRecorder::Enemy_OnKill>(this);
    }
    refs->target->OnHurt.Subscribe<&SessionRecorder::Target_OnHurt>(this);
    refs->target->OnKill.Subscribe<&SessionRecorder::Target_OnKill>(this);
}

// Mirrors the constructor's subscriptions one for one; a handler left behind would call into a
// destroyed recorder.
SessionRecorder::~SessionRecorder() {
    for (Enemy* enemy : refs->enemyPool->enemies) {
        enemy->OnShot.Unsubscribe<&SessionRecorder::Enemy_OnShot>(this);
        enemy->OnKill.Unsubscribe<&SessionRecorder::Enemy_OnKill>(this);
    }
    refs->target->OnHurt.Unsubscribe<&SessionRecorder::Target_OnHurt>(this);
    refs->target->OnKill.Unsubscribe<&SessionRecorder::Target_OnKill>(this);
}

bool SessionRecorder::InSession() const { return refs->gameManager->state == GameState_t::Session; }

SessionWindow& SessionRecorder::Now() {
    // Truncation picks the window: 44.9 s / 15 gives 2, and 45.0 s gives 3.
    const auto index = static_cast<std::size_t>(refs->gameManager->sessionTime / kWindow);
    // Growing to index + 1 also creates empty windows for any that were skipped, so a position in
    // the vector always equals its slice of time. Growth may move the elements, so the returned
    // reference should be used at once and not kept.
    if (windows.size() <= index) windows.resize(index + 1);
    return windows[index];
}

void SessionRecorder::AfterFrame() {
    if (!InSession()) return;
    const double seconds = refs->gameManager->engine().time.deltaTime();
    SessionWindow& window = Now();
    window.played += seconds;
    // Adds enemy-seconds: 3 enemies alive during a 0.02 s frame add 0.06. Dividing by `played`
    // gives the average number alive in the window.
    window.enemyTime += seconds * refs->enemyManager->GetTotalActiveEnemies();
}

void SessionRecorder::Enemy_OnShot(Object* /*sender*/, const ShootingEventArgs* /*args*/) {
    if (!InSession()) return;
    ++Now().enemyShots;
    // Set once and never cleared, so later shots leave it alone.
    if (!firstEnemyShot) firstEnemyShot = refs->gameManager->sessionTime;
}

void SessionRecorder::Enemy_OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) {
    if (InSession()) ++Now().kills;
}

void SessionRecorder::Target_OnHurt(Object* /*sender*/, const HurtEventArgs* /*args*/) {
    if (InSession()) ++Now().hitsTaken;
}

void SessionRecorder::Target_OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) {
    // The game over may already have ended the session when this handler runs.
    const GameState_t state = refs->gameManager->state;
    // Accepting GameOver as well keeps the fatal hit in the count whichever handler of the kill
    // runs first.
    if (state == GameState_t::Session || state == GameState_t::GameOver) ++Now().hitsTaken;
}

}  // namespace twintilt
