/*
 * Turns the state of the arena into one steering and firing decision per frame. Next rebuilds the
 * list of marks from the scene, subtracts the player shots already flying, picks an aim, moves the
 * simulated hand towards it and then looks for a tap that would hit. The marks are the shared
 * state of these steps, so their order matters: hits are counted on fresh marks, and an Aim points
 * into the list and is good only until it is rebuilt. With a human model, the marks are swapped
 * for older ones halfway through, and everything after that acts on the old view.
 */
#include "autopilot/AutopilotAim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/Gyro.h"
#include "combat/Health.h"
#include "combat/PlayerActor.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/ShootingManager.h"
#include "combat/Weapon.h"
#include "content/GameScene.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "tutorial/TutorialManager.h"

namespace twintilt {

namespace {

constexpr float kMaxRoll = 90.0f;        // degrees either way the gyro can roll
constexpr float kShotHalfSize = 0.3f;    // world units, half a player shot's box
constexpr float kEnemyHalfSize = 1.0f;   // world units, half the narrowest enemy hurtbox
constexpr float kPickupHalfSize = 1.2f;  // world units, half a pickup's box
constexpr float kThreatHalfSize = 0.4f;  // world units, half an enemy shot's hurtbox
constexpr float kTargetReach = 1.2f;     // world units from the centre where an enemy shot hurts
// An enemy's reach is 1.0 + 0.3 = 1.3 units, so a shot must pass within 1.3 * 0.8 = 1.04 units of
// its centre to count as a hit.
constexpr float kSureHit = 0.8f;         // share of the reach a shot must pass within to count
constexpr float kArenaLimit = 40.0f;     // world units on each axis where shots leave
constexpr float kJump = 3.0f;            // world units in one frame: a teleport, not a motion
constexpr float kArenaRadius = EnemyManager::gameAreaRadius;

// Degrees into (-180, 180].
float Wrap(float degrees) {
    // fmod leaves a value strictly between -360 and 360, so one correction either way is enough:
    // 270 becomes -90, and -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

Vector2 Direction(float degrees) {
    const float radians = degrees * math::kDeg2Rad;
    return {detmath::Cos(radians), detmath::Sin(radians)};
}

// Turns counterclockwise for positive degrees, so (1, 0) turned by 90 gives (0, 1). Passing a
// negative roll undoes a turn.
Vector2 Rotate(Vector2 v, float degrees) {
    const Vector2 d = Direction(degrees);
    return {v.x * d.x - v.y * d.y, v.x * d.y + v.y * d.x};
}

float AngleOf(Vector2 v) { return detmath::Atan2(v.y, v.x) * math::kRad2Deg; }

HumanModel::Thumb ThumbOf(AutopilotAim::Side side) {
    return side == AutopilotAim::Side::Left ? HumanModel::Thumb::Left : HumanModel::Thumb::Right;
}

Vector2 VelocityOf(const Projectile& shot) { return shot.movementVector.Normalized() * shot.movementSpeed; }

// Seconds until a shot leaves the arena.
float TimeInArena(Vector2 origin, Vector2 velocity) {
    float time = std::numeric_limits<float>::max();
    for (const auto& [p, v] : {std::pair{origin.x, velocity.x}, std::pair{origin.y, velocity.y}}) {
        // Each axis counts only the wall the shot is moving towards, and the nearer exit wins:
        // from x = 10 at 20 units per second that is (40 - 10) / 20 = 1.5 s. A shot at rest on
        // both axes keeps the maximum.
        if (v > 0.0f) time = std::min(time, (kArenaLimit - p) / v);
        if (v < 0.0f) time = std::min(time, (-kArenaLimit - p) / v);
    }
    // A shot already past the wall it moves towards gives a negative time. Clamped to zero, it
    // makes FirstHit reject every mark.
    return std::max(time, 0.0f);
}

void AddShots(std::vector<const Projectile*>& shots, const PoolOfSprites* pool) {
    if (pool == nullptr) return;
    for (const PooledSprite* member : pool->pooledSprites) {
        // The cast drops pool members that are not projectiles, and null entries too, so the lists
        // hold only valid pointers.
        if (const auto* shot = dynamic_cast<const Projectile*>(member)) shots.push_back(shot);
    }
}

}  // namespace

void AutopilotAim::NewSession(std::uint64_t seed) {
    // Without human limits there is nothing to reseed, because the exact autopilot draws no random
    // numbers.
    if (human) human->Reseed(seed);
}

// Collects plain pointers to the scene's pooled objects once, so the scene must outlive this
// object, and anything added to a pool later is not watched.
AutopilotAim::AutopilotAim(const GameSceneRefs& refs, const std::optional<HumanLimits>& limits,
                           std::uint64_t seed, float frameTime)
    : gyro(refs.gyro), shooting(refs.shootingManager), camera(refs.gameCamera), seen(0, 0) {
    auto watchEnemy = [this](const Enemy* enemy) {
        if (enemy == nullptr) return;
        watched.push_back({enemy,
                           dynamic_cast<const EnemyCamouflage*>(enemy),
                           nullptr,
                           enemy->gameObject().GetComponent<Health>(),
                           {},
                           0.0f});
    };
    for (const Enemy* enemy : refs.enemyPool->enemies) watchEnemy(enemy);
    watchEnemy(refs.tutorialManager->enemy1);
    watchEnemy(refs.tutorialManager->enemy2);
    for (const PoolOfPowerups* pool :
         {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
        if (pool == nullptr) continue;
        for (const Powerup* pickup : pool->powerups) {
            watched.push_back(
                {nullptr, nullptr, pickup, pickup->gameObject().GetComponent<Health>(), {}, 0.0f});
        }
    }
    AddShots(enemyShots, refs.enemyManager->projectilePool);
    enemyShotShownFor.assign(enemyShots.size(), 0.0f);
    AddShots(playerShots, refs.playerOne->projectilePool);
    AddShots(playerShots, refs.playerTwo->projectilePool);
    for (const Weapon* weapon : refs.weapons) AddShots(playerShots, weapon->projectiles);
    shooters[0].actor = refs.playerOne;
    shooters[1].actor = refs.playerTwo;
    for (Shooter& shooter : shooters) {
        // The sign of the projectile speed tells which way a player fires relative to the roll. It
        // is kept apart here so that the speeds used later can be positive magnitudes.
        shooter.sign = shooter.actor->projectileSpeed < 0.0f ? -1.0f : 1.0f;
        shooter.side = shooter.sign < 0.0f ? Side::Left : Side::Right;
    }
    // At most one mark is made per watched thing and per enemy shot, so Look never outgrows this.
    // The resulting capacity also sizes each remembered frame below.
    marks.reserve(watched.size() + enemyShots.size());
    if (limits) {
        human.emplace(*limits, seed);
        // A frame more than the reaction spans, so that a frame that old is always kept.
        const auto frames = static_cast<std::size_t>(std::ceil(limits->reaction / frameTime)) + 2;
        seen = DelayLine<Mark>(frames, marks.capacity());
        aimError = human->DrawAimError();
    }
}

bool AutopilotAim::Notice(float& shownFor, bool shown, float deltaTime) const {
    // The frame in which something appears never counts as noticed for the exact autopilot,
    // however long that frame was. With frames of 0.1 s the timer reads 0.1, 0.2, 0.3, and the
    // third frame is the first to return true.
    const bool first = shownFor <= 0.0f;
    shownFor = shown ? shownFor + deltaTime : 0.0f;
    // A person's reaction is the age of the view it recalls, not a wait before noticing.
    if (human) return shown;
    return shown && !first && shownFor >= kReactionTime;
}

void AutopilotAim::Watch(Watched& thing, Vector2 position, float deltaTime, int source) {
    const Vector2 moved = position - thing.last;
    // Must be worked out before Notice changes shownFor: a zero there means the stored position is
    // left over from an earlier appearance and says nothing about motion.
    const bool measured = thing.shownFor > 0.0f && deltaTime > 0.0f && moved.Magnitude() < kJump;
    // Updated even while the thing is still unnoticed, so a velocity is ready in the frame it
    // first becomes a mark.
    thing.last = position;
    if (!Notice(thing.shownFor, true, deltaTime)) return;
    Mark mark;
    mark.kind = thing.enemy ? Kind::Enemy : Kind::Pickup;
    mark.position = position;
    mark.velocity = measured ? moved / deltaTime : Vector2{};
    mark.reach = (thing.enemy ? kEnemyHalfSize : kPickupHalfSize) + kShotHalfSize;
    // Something without a Health component counts as finished by a single hit.
    mark.needed = thing.health ? thing.health->CurrentHealth() : 1;
    mark.source = source;
    // A camouflaged enemy that does not show cannot be aimed at.
    const bool shows = thing.camouflage == nullptr || thing.camouflage->GetAlpha() > 0.0f;
    if (shows && Seen(position)) marks.push_back(mark);
}

bool AutopilotAim::Seen(Vector2 position) const {
    // Without a camera there is no screen edge to test against, so a human sees everything as
    // well.
    if (!human || camera == nullptr) return true;
    const Vector3 view = camera->WorldToViewportPoint({position.x, position.y, 0.0f});
    return view.x >= 0.0f && view.x <= 1.0f && view.y >= 0.0f && view.y <= 1.0f;
}

void AutopilotAim::Look(float roll) {
    currentRoll = roll;
    marks.clear();
    // Motion and the exact autopilot's reaction time run on deltaTime, while the clock and the
    // hand in Next and Steer run on unscaledDeltaTime.
    const float deltaTime = gyro->engine().time.deltaTime();
    for (std::size_t i = 0; i < watched.size(); ++i) {
        Watched& thing = watched[i];
        const bool active = thing.enemy ? thing.enemy->IsActive() : thing.pickup->IsActive();
        if (!active) {
            // Pooled objects come back under the same pointer. Zeroing the timer makes the next
            // appearance count as new, with a fresh reaction time and no velocity measured from
            // the old place.
            thing.shownFor = 0.0f;
            continue;
        }
        const Component* body = thing.enemy ? static_cast<const Component*>(thing.enemy) : thing.pickup;
        Watch(thing, body->transform().position().XY(), deltaTime, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < enemyShots.size(); ++i) {
        const Projectile* shot = enemyShots[i];
        // Notice runs for inactive shots too, since that call is what resets their timers.
        if (!Notice(enemyShotShownFor[i], shot->IsActive() && shot->CanDoDamage(), deltaTime)) continue;
        Mark mark;
        mark.kind = Kind::Threat;
        mark.position = shot->transform().position().XY();
        if (!Seen(mark.position)) continue;
        mark.velocity = VelocityOf(*shot);
        mark.reach = kThreatHalfSize + kShotHalfSize;
        mark.needed = 1;
        // Shots are numbered after the watched things so that no two marks share a source: with 20
        // things watched, shot 3 becomes 23. Steer relies on this to tell when the aim has moved
        // to something else.
        mark.source = static_cast<int>(watched.size() + i);
        const float speed = mark.velocity.Magnitude();
        // Treats the shot as heading straight for the centre: 11.2 units out at 5 units per second
        // leaves (11.2 - 1.2) / 5 = 2 s. Inside the reach the deadline is zero, and a shot at rest
        // gets the largest one.
        const float distance = std::max(mark.position.Magnitude() - kTargetReach, 0.0f);
        mark.deadline = speed > 0.0f ? distance / speed : std::numeric_limits<float>::max();
        marks.push_back(mark);
    }
    for (Shooter& shooter : shooters) {
        const PlayerActor& actor = *shooter.actor;
        const Transform* muzzle = actor.projectileShootingPosition;
        shooter.muzzle = (muzzle ? muzzle->position() : actor.transform().position()).XY();
        // Turning the muzzle back by the current roll gives its place at roll zero, from which
        // AimAt can find where it would be at any other roll. This takes the rig to turn about the
        // world origin.
        shooter.rigMuzzle = Rotate(shooter.muzzle, -roll);
        shooter.speed = actor.weapon ? actor.weapon->speed : std::fabs(actor.projectileSpeed);
    }
}

// Works in the motion of each mark relative to the shot: it finds the moment of closest approach,
// rejects marks missed by more than the sure reach, and keeps the one touched earliest. Starting
// from the time in the arena rules out hits beyond its edge.
int AutopilotAim::FirstHit(Vector2 origin, Vector2 velocity, bool throughThreats) const {
    int first = -1;
    float firstTime = TimeInArena(origin, velocity);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        if (throughThreats && mark.kind == Kind::Threat) continue;
        const Vector2 offset = mark.position - origin;
        const Vector2 closing = mark.velocity - velocity;
        const float speed2 = Vector2::Dot(closing, closing);
        // At equal velocities the gap never changes, and the division below would be by zero.
        if (speed2 <= 0.0f) continue;
        // A mark the shot is moving away from has its closest approach in the past, so it is
        // judged by the gap right now.
        const float closest = std::max(-Vector2::Dot(offset, closing) / speed2, 0.0f);
        const float miss2 = (offset + closing * closest).SqrMagnitude();
        const float reach = mark.reach * kSureHit;
        if (miss2 > reach * reach) continue;
        // When the boxes first touch, so that the nearer of two marks on the line wins.
        const float time = std::max(closest - std::sqrt((reach * reach - miss2) / speed2), 0.0f);
        // On equal times the earlier mark in the list stays. A threat that would be met only after
        // its deadline has already reached the target, so it cannot stop the shot.
        if (time >= firstTime || (mark.kind == Kind::Threat && time > mark.deadline)) continue;
        first = static_cast<int>(i);
        firstTime = time;
    }
    return first;
}

// Needs the marks of this frame, and must run before Choose and ChooseTap, which skip marks with
// nothing left to need. An enemy with 3 health and two one-point shots on the way is left needing
// 1; surplus shots take the count below zero.
void AutopilotAim::CountShotsInFlight() {
    for (const Projectile* shot : playerShots) {
        if (!shot->IsActive() || !shot->CanDoDamage()) continue;
        const Vector2 origin = shot->transform().position().XY();
        const Vector2 velocity = VelocityOf(*shot);
        const int hit = FirstHit(origin, velocity, false);
        if (hit < 0) continue;
        marks[static_cast<std::size_t>(hit)].needed -= shot->hitPoints;
        // Shots that survive meeting an enemy shot fly on to what lies behind it.
        if (marks[static_cast<std::size_t>(hit)].kind != Kind::Threat ||
            shot->canBeDestroyedByOtherProjectiles)
            continue;
        const int behind = FirstHit(origin, velocity, true);
        if (behind >= 0) marks[static_cast<std::size_t>(behind)].needed -= shot->hitPoints;
    }
}

AutopilotAim::Aim AutopilotAim::AimAt(const Mark& mark) const {
    // Gives each half of the arena to the shooter that can face it within a quarter turn. A mark
    // at 170 degrees goes to the one firing against the roll, which needs a roll of only about
    // -10.
    const Shooter& shooter = shooters[(mark.position.x >= 0.0f) == (shooters[0].sign > 0.0f) ? 0 : 1];
    // Where the shot meets the mark, found by leading it a few times; the muzzle sits off the
    // line through the centre, which tilts the roll a little.
    float time = 0.0f;
    float roll = 0.0f;
    Vector2 point = mark.position;
    for (int i = 0; i < 3; ++i) {
        // The first pass aims at where the mark is now, and each later pass at where it will be
        // after the flight time of the pass before. A mark without velocity gets the same answer
        // every time.
        point = mark.position + mark.velocity * time;
        const float distance = point.Magnitude();
        const float offset = shooter.rigMuzzle.y;
        // The angle between the line of fire and the line from the centre to the point: an offset
        // of 0.5 at distance 10 gives about 2.9 degrees. A point closer than the offset has no
        // such angle, and asin would be out of its domain.
        const float skew =
            distance > std::fabs(offset) ? detmath::Asin(offset / distance) * math::kRad2Deg : 0.0f;
        // The shooter firing against the roll faces the opposite way, which adds the half turn and
        // flips the sign of the skew.
        roll = Wrap(shooter.sign > 0.0f ? AngleOf(point) - skew : AngleOf(point) + 180.0f + skew);
        const Vector2 origin = Rotate(shooter.rigMuzzle, roll);
        const float along = Vector2::Dot(point - origin, Direction(roll) * shooter.sign);
        time = shooter.speed > 0.0f ? std::max(along, 0.0f) / shooter.speed : 0.0f;
    }
    return {std::clamp(roll, -kMaxRoll, kMaxRoll), &shooter, &mark, point};
}

// Enemy shots may be shot down under any rules; the rules narrow only enemies and pickups.
bool AutopilotAim::Allowed(const Mark& mark, const Rules& rules) {
    switch (mark.kind) {
        case Kind::Threat:
            return true;
        case Kind::Enemy:
            return rules.shootEnemies;
        case Kind::Pickup:
            return rules.shootPickups;
    }
    return false;
}

std::optional<AutopilotAim::Aim> AutopilotAim::Choose(const Rules& rules) const {
    const Mark* urgent = nullptr;
    for (const Mark& mark : marks) {
        // Threats are ranked by deadline alone, however far the turn. One that a shot in flight
        // will already stop is passed over.
        if (mark.kind == Kind::Threat && mark.needed > 0 && (!urgent || mark.deadline < urgent->deadline)) {
            urgent = &mark;
        }
    }
    if (urgent) return AimAt(*urgent);
    std::optional<Aim> best;
    float bestTurn = std::numeric_limits<float>::max();
    for (const Mark& mark : marks) {
        if (mark.kind == Kind::Threat || mark.needed <= 0 || !Allowed(mark, rules)) continue;
        const Aim aim = AimAt(mark);
        // Measured from the roll the gyro shows, not from where the hand holds the device. On a
        // tie the earlier mark stays.
        const float turn = std::fabs(aim.roll - currentRoll);
        if (turn < bestTurn) {
            bestTurn = turn;
            best = aim;
        }
    }
    if (best || !rules.restAngle) return best;
    Mark rest;
    rest.position = Direction(*rules.restAngle) * kArenaRadius;
    Aim aim = AimAt(rest);
    // The rest mark is a local that ends with this call, so its pointer must not leave. Null also
    // tells Next to report no target and Steer to treat the rest angle as an aim of its own.
    aim.mark = nullptr;
    return aim;
}

// Tries the aiming shooter first, then the other, and fires on whatever the shot would really meet
// first, which need not be the mark aimed at. A forbidden or already finished mark in front holds
// the shot back, even with a good one behind it.
AutopilotAim::Side AutopilotAim::ChooseTap(const Rules& rules, float nextRoll, const Shooter* first) const {
    const Shooter* order[2] = {first, first == &shooters[0] ? &shooters[1] : &shooters[0]};
    for (const Shooter* shooter : order) {
        if (!shooter->actor->CanShoot() || !ThumbReady(*shooter)) continue;
        // The shot leaves the muzzle where it is now, along the roll the gyro reaches this frame.
        const Vector2 velocity = Direction(nextRoll) * (shooter->sign * shooter->speed);
        const int hit = FirstHit(shooter->muzzle, velocity, false);
        if (hit < 0) continue;
        const Mark& mark = marks[static_cast<std::size_t>(hit)];
        if (mark.needed > 0 && Allowed(mark, rules)) return shooter->side;
    }
    return Side::None;
}

bool AutopilotAim::ThumbReady(const Shooter& shooter) const {
    return !human || human->MayTap(ThumbOf(shooter.side), clock);
}

void AutopilotAim::Remember() {
    // Stored before recalling, so that a reaction of zero gets this very frame back. Until the
    // clock has run for one reaction time nothing old enough exists, and the marks come back
    // empty.
    seen.Push(clock, marks);
    seen.Recall(clock - static_cast<double>(human->Limits().reaction), marks);
}

const AutopilotAim::Shooter* AutopilotAim::Steer(const std::optional<Aim>& aim) {
    const float deltaTime = gyro->engine().time.unscaledDeltaTime();
    if (!human) {
        const float turn = kTiltSpeed * deltaTime;
        // At 60 frames per second the hand moves at most 240 / 60 = 4 degrees per frame, and it
        // holds still when there is no aim.
        if (aim) deviceRoll += std::clamp(aim->roll - deviceRoll, -turn, turn);
    } else if (aim) {
        const int source = aim->mark ? aim->mark->source : -1;
        // One error is kept for as long as the aim stays on the same source. Drawing it every
        // frame would make the hand jitter around the mark instead of being steadily off.
        if (source != aimSource) {
            aimSource = source;
            aimError = human->DrawAimError();
        }
        deviceRoll =
            human->Turn(deviceRoll, std::clamp(aim->roll + aimError, -kMaxRoll, kMaxRoll), deltaTime);
    } else {
        // Taking its own roll as the target lets a moving wrist come to rest instead of freezing
        // its speed for the next turn.
        deviceRoll = human->Turn(deviceRoll, deviceRoll, deltaTime);
    }
    return aim ? aim->shooter : &shooters[1];
}

// Call it exactly once per frame: each call advances the clock, the timers of what is showing and
// the hand.
AutopilotAim::Plan AutopilotAim::Next(const Rules& rules) {
    const float roll = gyro->eulerAngles.z;
    clock += static_cast<double>(gyro->engine().time.unscaledDeltaTime());
    Look(roll);
    // A person judges where things are, not where they are going.
    if (human) {
        // Cleared before the shots are counted, so those are judged against still marks as well.
        // Deadlines were set in Look and keep the speed of the threat.
        for (Mark& mark : marks) mark.velocity = {};
    }
    CountShotsInFlight();
    if (human) Remember();
    const std::optional<Aim> aim = Choose(rules);
    target = aim && aim->mark ? std::optional<Vector2>(aim->point) : std::nullopt;
    // The hand turns the device towards the aim; the gyro blends a share of the way each frame.
    const Shooter* first = Steer(aim);
    Plan plan;
    // A roll of 45 degrees gives -0.5, and the full 90 gives -1.
    plan.gravityX = -deviceRoll / kMaxRoll;
    if (rules.fire && shooting->IsActive()) {
        // From a roll of 10 with the device at 30 and a damping of 0.25, the gyro reaches 10 + 20
        // * 0.25 = 15 this frame.
        const float nextRoll = roll + (deviceRoll - roll) * std::clamp(gyro->dampingTime, 0.0f, 1.0f);
        // A person fires when it believes it is lined up; its aim error is what it misjudges.
        plan.tap = ChooseTap(rules, nextRoll - aimError, first);
        if (human && plan.tap != Side::None) {
            // The recorded time is what holds this thumb back in ThumbReady, and the new error
            // makes the next shot at the same mark miss differently.
            human->Tapped(ThumbOf(plan.tap), clock);
            aimError = human->DrawAimError();
        }
    }
    return plan;
}

}  // namespace twintilt
