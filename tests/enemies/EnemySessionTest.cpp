/*
 * Runs a scripted two-minute fight on the enemy rig and checks the spawning rules after every
 * frame. SetUp() fills the pool through Add(), sets the spawn curves and activates the player
 * side; the test body then starts the session driver and steps the world. After a step it finds
 * spawns and arrivals by comparing the enemies with last frame's flags, checks caps and angles,
 * saves the flags and lets both shooters fire. The flags must be saved after the checks, since
 * CheckAngles() needs last frame's activity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "EnemyRig.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemySpin.h"
#include "enemies/EnemyTeleport.h"

namespace twintilt {
namespace {

using testing::EnemyRig;
using testing::ShotRecorder;

constexpr float kSessionSeconds = 120.0f;

// Counts the kills of the enemies it listens to (a stray shot may kill an enemy in its first frame,
// which no before-and-after comparison sees).
class KillCounter : public Object {
public:
    void Listen(Actor& actor) { actor.OnKill.Subscribe<&KillCounter::OnKill>(this); }
    int kills = 0;

private:
    void OnKill(Object* /*sender*/, const KillEventArgs* /*e*/) { ++kills; }
};
constexpr float kTimeInPositionBeforeKill = 3.0f;  // seconds the script lets an enemy act

// Two minutes of a scripted session: the content's kinds and counts, curves compressed so that
// every kind is ranked in within the two minutes, a rolling device, and two shooters that kill
// each enemy a few seconds after it has taken position.
class EnemySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four grunts, three brutes, three teleporters, two camouflaged enemies and one spinning
        // enemy make 13. Grunts and brutes share the class Enemy, so there are five sets of
        // numbers but four C++ types, the figure the test expects in kindsSpawned.
        Add<Enemy>("grunt", 4, 0, 2, 7.0f, 14.0f, 2, 3.0f);
        Add<Enemy>("brute", 3, 2, 4, 6.0f, 12.0f, 2, 3.0f);
        Add<EnemyTeleport>("teleport", 3, 1, 2, 7.0f, 16.0f, 1, 3.0f);
        Add<EnemyCamouflage>("camouflage", 2, 3, 1, 8.0f, 16.0f, 1, 2.0f);
        // Camouflaged enemies fire whenever aligned, spaced only by their cooldown.
        for (Enemy* enemy : enemies) {
            if (dynamic_cast<EnemyCamouflage*>(enemy)) enemy->shotCooldown = 0.6f;
        }
        // Add() returns the last enemy it made. With a count of 1 that is the whole group, so
        // setting the spin fields through the reference is enough; with a larger count the others
        // would keep their defaults.
        auto& spin = Add<EnemySpin>("spin", 1, 2, 3, 7.0f, 14.0f, 2, 3.0f);
        spin.spinRadius = 18.0f;
        spin.normalSpinDamping = 0.6f;
        spin.aggressiveSpinDamping = 0.3f;

        rig.rate->introCurve = Curve::Linear({{0, 2.8f}, {45, 2.0f}, {90, 1.5f}});
        rig.rate->endCurve = Curve::Linear({{0, 1.5f}, {20, 1.1f}, {40, 1.5f}});
        rig.rate->randomRange = 0.3f;
        rig.manager->spawnRanking = Curve::Linear({{0, 0}, {15, 1}, {35, 2}, {60, 3}, {100, 4}});
        rig.manager->spawnCap = Curve::Linear({{0, 2}, {30, 3}, {75, 4.5f}, {120, 6}});

        // The device rolls slowly from side to side.
        rig.world.device.beforeFrame = [this](long frame) {
            // One full sway takes 16 s, or 960 frames: the sideways gravity peaks at 0.8 at frame
            // 240, passes zero at 480 and reaches -0.8 at 720.
            const float t = static_cast<float>(frame) / 60.0f;
            rig.world.device.gravity = {0.8f * std::sin(2.0f * math::kPi * t / 16.0f), -0.6f, 0.0f};
        };
        rig.world.Step();
        rig.world.StepSeconds(0.5f);
        rig.gyro->Activate(true);
        rig.waves->Activate();
        rig.camShake->Activate();
        rig.target->Activate();
        rig.target->SetInvulnerablity(true);
        rig.left->Activate();
        rig.right->Activate();
        for (const auto& [angle, side] : FullSet()) fullSet.insert(angle);
    }

    template <typename T>
    T& Add(const std::string& name, int count, int rank, int health, float speed, float aggressiveAfter,
           int bonusHealth, float bonusSpeed) {
        // The count must be at least 1, because the last enemy made is returned by reference.
        T* last = nullptr;
        for (int i = 0; i < count; ++i) {
            last = &rig.MakeEnemy<T>(name + std::to_string(i), health, rank);
            last->shotCooldown = 0.125f;
            last->projectileSpeed = speed;
            last->aggressiveDelay = aggressiveAfter;
            last->aggressiveHealthBonus = bonusHealth;
            last->aggressiveShootingSpeedBonus = bonusSpeed;
            enemies.push_back(last);
            recorder.Listen(*last);
            killCounter.Listen(*last);
        }
        return *last;
    }

    // Gives 13 angles on the left (120 to 240) and 13 on the right (0 to 60 and 300 to 350). The
    // value is true for the left; SetUp() keeps just the keys.
    static std::map<int, bool> FullSet() {
        std::map<int, bool> angles;
        for (int a = 120; a <= 240; a += 10) angles[a] = true;
        for (int a = 0; a <= 60; a += 10) angles[a] = false;
        for (int a = 300; a <= 350; a += 10) angles[a] = false;
        return angles;
    }

    // The angle an active enemy holds, or -1: the spinning enemy gives its entry angle back when it
    // reaches its circle.
    static int HeldAngle(const Enemy& enemy) {
        if (!enemy.IsActive()) return -1;
        if (dynamic_cast<const EnemySpin*>(&enemy) && enemy.IsInPosition()) return -1;
        return enemy.spawnAngle;
    }

    // No angle both free and held, none held twice, none free twice, none lost. The one tolerated
    // exception is the documented second return of a spinning enemy's angle at its death, for as
    // long as that angle stays held.
    std::string CheckAngles(const std::vector<bool>& wasActive) {
        std::map<int, int> held;
        for (const Enemy* enemy : enemies) {
            const int angle = HeldAngle(*enemy);
            if (angle >= 0) ++held[angle];
        }
        // Finds a spinning enemy that was active last frame and is not now, while its spawnAngle
        // is held by another enemy. That angle is then excused from the free-and-held and
        // held-twice checks below.
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (wasActive[i] && !enemies[i]->IsActive() && dynamic_cast<const EnemySpin*>(enemies[i]) &&
                held.count(enemies[i]->spawnAngle) > 0) {
                doubleReturned.insert(enemies[i]->spawnAngle);
            }
        }
        // erase() returns the next valid iterator, so the loop advances either way. An angle stops
        // being excused as soon as no active enemy holds it.
        for (auto it = doubleReturned.begin(); it != doubleReturned.end();) {
            it = held.count(*it) > 0 ? std::next(it) : doubleReturned.erase(it);
        }
        std::map<int, int> free;
        for (int angle : rig.angles->spawnAnglesLeft) ++free[angle];
        for (int angle : rig.angles->spawnAnglesRight) ++free[angle];

        std::ostringstream problem;
        for (const auto& [angle, count] : free) {
            if (count > 1) problem << angle << " free twice; ";
            if (held.count(angle) > 0 && doubleReturned.count(angle) == 0)
                problem << angle << " free and held; ";
            if (fullSet.count(angle) == 0) problem << angle << " is no pool angle; ";
        }
        for (const auto& [angle, count] : held) {
            if (count > 1 && doubleReturned.count(angle) == 0) problem << angle << " held twice; ";
        }
        // Catches an angle that was drawn but never returned: it is missing from both free lists
        // although no active enemy holds it.
        for (int angle : fullSet) {
            if (free.count(angle) == 0 && held.count(angle) == 0) problem << angle << " lost; ";
        }
        return problem.str();
    }

    // Fires `shooter` at the longest-standing enemy on its side that has acted long enough.
    void Script(PlayerActor& shooter, bool leftSide, const std::vector<float>& inPositionSince, float now) {
        const Enemy* chosen = nullptr;
        // Starting from the minimum makes one comparison do two jobs: an enemy that has stood for
        // less than 3 s never qualifies, and a later one must match or beat the best so far. With
        // 2.5, 4 and 6 s the choice goes to 4, then 6. Equal times go to the enemy later in the
        // list.
        float longest = kTimeInPositionBeforeKill;
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const Enemy& enemy = *enemies[i];
            // inPositionSince is negative until arrival but keeps its old value after a death,
            // hence the separate test for IsActive().
            if (!enemy.IsActive() || inPositionSince[i] < 0.0f) continue;
            if ((enemy.transform().position().x < 0.0f) != leftSide) continue;
            if (now - inPositionSince[i] >= longest) {
                longest = now - inPositionSince[i];
                chosen = &enemy;
            }
        }
        if (!chosen || !shooter.CanShoot()) return;
        const Vector3 from = shooter.transform().position();
        const Vector3 to = chosen->transform().position();
        float angle = std::atan2(to.y - from.y, to.x - from.x) * math::kRad2Deg;
        // For a target straight to the left of the left shooter, atan2 gives 180. Adding 180 makes
        // the angle 360, which points right, and the speed of -12 then carries the shot left.
        if (shooter.projectileSpeed < 0.0f) angle += 180.0f;  // the left shooter fires backwards
        shooter.Shoot(angle);
    }

    // Must stay declared before recorder, whose initializer takes the rig's clock; members are
    // initialized in the order of declaration.
    EnemyRig rig;
    std::vector<Enemy*> enemies;
    ShotRecorder recorder{rig.world.engine.time};
    KillCounter killCounter;
    std::set<int> fullSet;
    std::set<int> doubleReturned;
};

TEST_F(EnemySessionTest, TwoMinutesOfEnemiesArrivingFiringAndDying) {
    const std::size_t n = enemies.size();
    std::vector<bool> wasActive(n, false);
    std::vector<bool> wasInPosition(n, false);
    std::vector<float> inPositionSince(n, -1.0f);
    std::set<std::type_index> kindsSpawned;
    int spawns = 0;
    int arrivals = 0;
    int maxActive = 0;
    int marked = 0;  // shots whose projectile carried a warning signal (or was gone at once)
    std::string firstProblem;

    rig.driver->Begin();
    const int frames = static_cast<int>(kSessionSeconds * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        rig.world.Step();
        const float now = rig.driver->sessionTime;

        for (std::size_t i = 0; i < n; ++i) {
            Enemy& enemy = *enemies[i];
            if (enemy.IsActive() && !wasActive[i]) {
                ++spawns;
                kindsSpawned.insert(std::type_index(typeid(enemy)));
                const float entered = enemy.transform().position().Magnitude();
                if (entered < 26.0f || entered > 27.5f) firstProblem += "spawned off the spawn circle; ";
                inPositionSince[i] = -1.0f;
            }
            if (enemy.IsActive() && enemy.IsInPosition() && !wasInPosition[i]) {
                ++arrivals;
                inPositionSince[i] = now;
                const float radius = enemy.transform().position().Magnitude();
                if (std::abs(radius - enemy.AreaRadius()) > 1e-2f) firstProblem += "arrived off its circle; ";
            }
        }

        for (const ShotRecorder::Shot& shot : recorder.shots) {
            // Shots stay in the list for the whole session, so the frame number picks out those of
            // this step. They have to be examined now: projectiles come from a pool, and a later
            // shot may use the same object again.
            if (shot.frame != rig.world.engine.time.frameCount()) continue;
            marked += shot.projectile->warningSignal || !shot.projectile->IsActive() ? 1 : 0;
        }
        const int active = rig.manager->GetTotalActiveEnemies();
        maxActive = std::max(maxActive, active);
        // The cap curve gives fractions, such as 4.5 at 75 s, so it is rounded up, here to 5,
        // before the count is compared with it.
        if (active > static_cast<int>(std::ceil(rig.manager->spawnCap.Evaluate(now))))
            firstProblem += "over the cap; ";
        for (const auto& [kind, cap] : rig.manager->enemyCaps) {
            if (rig.manager->GetTotalActiveEnemiesByType(kind) > cap) firstProblem += "over a kind's cap; ";
        }
        const std::string angles = CheckAngles(wasActive);
        if (!angles.empty() && firstProblem.empty())
            firstProblem = "at " + std::to_string(now) + " s: " + angles;
        ASSERT_TRUE(firstProblem.empty()) << firstProblem;

        for (std::size_t i = 0; i < n; ++i) {
            wasActive[i] = enemies[i]->IsActive();
            wasInPosition[i] = enemies[i]->IsActive() && enemies[i]->IsInPosition();
        }
        Script(*rig.left, true, inPositionSince, now);
        Script(*rig.right, false, inPositionSince, now);
    }

    const int deaths = killCounter.kills;
    EXPECT_EQ(kindsSpawned.size(), 4u) << "every kind came";
    EXPECT_GE(spawns, 30);
    // The cap curve ends at 6, so at most six enemies can still be walking in when the loop ends.
    // The same slack has to cover enemies shot before they arrived.
    EXPECT_GE(arrivals, spawns - 6) << "all but the latest walked in";
    EXPECT_GE(deaths, 20);
    EXPECT_EQ(rig.left->EnemiesKilled() + rig.right->EnemiesKilled(), deaths)
        << "every death was a credited kill";
    EXPECT_GE(maxActive, 4) << "the cap grows with the session";
    EXPECT_GE(recorder.shots.size(), 20u) << "enemies fired";
    EXPECT_EQ(marked, static_cast<int>(recorder.shots.size())) << "every session shot got a warning signal";
    EXPECT_GE(rig.SoundCount("enemyKill"), deaths);

    rig.driver->End();
    const int standing = rig.manager->GetTotalActiveEnemies();
    // Cleared so that the check below sees shots fired after End() and no earlier ones. Enemy
    // shots still in flight at that moment must be gone when the five seconds are over.
    recorder.shots.clear();
    rig.world.StepSeconds(5.0f);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), standing) << "left standing";
    EXPECT_TRUE(recorder.shots.empty()) << "but silent";
    EXPECT_EQ(rig.ActiveEnemyShots(), 0);
}

}  // namespace
}  // namespace twintilt
