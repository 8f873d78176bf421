#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/DelayLine.h"
#include "autopilot/HumanModel.h"
#include "core/Vector2.h"

namespace twintilt {

class Camera;
class Enemy;
class EnemyCamouflage;
class Gyro;
class Health;
class PlayerActor;
class Powerup;
class Projectile;
class ShootingManager;
struct GameSceneRefs;

// The autopilot's eyes and hands in the arena. From what the screen shows (where enemies, pickups
// and shots are and how they move, which shooter is ready and what it carries) it picks the roll
// to steer to and the shooter to fire this frame. It plays like a quick player, not a machine: it
// acts on what appears only after a reaction time, and tilts the device at a hand's speed. Enemy shots come
// first, the most urgent first: lining up with one both shoots it down and, when it is too close to shoot,
// puts the shooter's body in its path. Then enemies and pickups, the nearest to the current roll first. Shots
// already on their way are counted, so none is spent on what they will finish. It reads the scene and changes
// nothing; once built it allocates nothing.
//
// Given human limits it plays as a person would instead: it acts on what the screen showed the
// reaction time ago (only what was on the screen), aims at where it last saw a thing (never where the thing
// is going), turns the device with an easing wrist, misjudges each aim by a drawn error and taps no faster
// than a thumb can (HumanModel).
class AutopilotAim {
public:
    enum class Side { None, Left, Right };

    // What a frame of play may do; the tutorial narrows it.
    struct Rules {
        bool shootEnemies = true;
        bool shootPickups = true;
        bool fire = true;
        std::optional<float> restAngle;  // degrees from +x to line up with when nothing needs a shot
    };

    struct Plan {
        float gravityX = 0.0f;  // sideways gravity that steers the gyro towards the chosen roll
        Side tap = Side::None;  // the shooter to fire
    };

    static constexpr float kReactionTime = 0.25f;  // seconds from something showing to acting on it
    static constexpr float kTiltSpeed = 240.0f;    // degrees per second the hand turns the device

    // `frameTime` (seconds) sizes what the human mode remembers of the last frames.
    AutopilotAim(const GameSceneRefs& refs, const std::optional<HumanLimits>& human = std::nullopt,
                 std::uint64_t seed = 1, float frameTime = 1.0f / 60.0f);

    // Before the frame in which a session on `seed` is set up.
    void NewSession(std::uint64_t seed);
    // Once per frame, before the frame runs.
    [[nodiscard]] Plan Next(const Rules& rules);

    // The point the last plan lined up with (where the shot is to meet what it aims at), in world
    // units; none while nothing is aimed at.
    [[nodiscard]] std::optional<Vector2> Target() const { return target; }

private:
    enum class Kind { Threat, Enemy, Pickup };
    struct Mark {
        Kind kind = Kind::Enemy;
        Vector2 position;
        Vector2 velocity;       // world units per second
        float reach = 0.0f;     // centre distance at which a shot meets it, world units
        int needed = 0;         // hits it still takes once the shots in flight have arrived
        float deadline = 0.0f;  // threats: seconds until it reaches the target
        int source = -1;        // which watched thing or enemy shot it is
    };
    // An enemy or a pickup, whose motion is measured between frames.
    struct Watched {
        const Enemy* enemy = nullptr;
        const EnemyCamouflage* camouflage = nullptr;
        const Powerup* pickup = nullptr;
        const Health* health = nullptr;
        Vector2 last;
        float shownFor = 0.0f;  // seconds; 0 while away
    };
    struct Shooter {
        const PlayerActor* actor = nullptr;
        Side side = Side::None;
        Vector2 muzzle;      // world position now
        Vector2 rigMuzzle;   // in the rig's own frame
        float speed = 0.0f;  // world units per second of its shots now
        float sign = 1.0f;   // +1 fires along the roll, -1 against it
    };
    struct Aim {
        float roll = 0.0f;  // degrees
        const Shooter* shooter = nullptr;
        const Mark* mark = nullptr;  // none when lining up with the rest angle
        Vector2 point;               // where the shot is to meet the mark, world units
    };

    void Look(float roll);
    // Whether a person sees the point: always for the exact autopilot, on the screen for a human.
    [[nodiscard]] bool Seen(Vector2 position) const;
    void Watch(Watched& watched, Vector2 position, float deltaTime, int source);
    // Seconds something has shown, counted up while `shown`; true once it has been noticed.
    [[nodiscard]] bool Notice(float& shownFor, bool shown, float deltaTime) const;
    // The human mode: what it sees now is kept, and what it acts on is what it saw a reaction ago,
    // standing still where it was seen.
    void Remember();
    // Steers the hand towards the aim and returns the shooter to try first.
    [[nodiscard]] const Shooter* Steer(const std::optional<Aim>& aim);
    void CountShotsInFlight();
    [[nodiscard]] std::optional<Aim> Choose(const Rules& rules) const;
    [[nodiscard]] Side ChooseTap(const Rules& rules, float nextRoll, const Shooter* first) const;
    [[nodiscard]] bool ThumbReady(const Shooter& shooter) const;
    // Index of the first mark a shot from `origin` at `velocity` meets, or -1.
    [[nodiscard]] int FirstHit(Vector2 origin, Vector2 velocity, bool throughThreats) const;
    [[nodiscard]] Aim AimAt(const Mark& mark) const;
    [[nodiscard]] static bool Allowed(const Mark& mark, const Rules& rules);

    const Gyro* gyro;
    const ShootingManager* shooting;
    const Camera* camera;
    std::vector<Watched> watched;
    std::vector<const Projectile*> enemyShots;
    std::vector<float> enemyShotShownFor;  // seconds, per enemy shot
    std::vector<const Projectile*> playerShots;
    Shooter shooters[2];
    float currentRoll = 0.0f;  // degrees
    float deviceRoll = 0.0f;   // degrees the hand holds the device at
    std::vector<Mark> marks;   // this frame's, reserved for every watched thing and shot
    std::optional<Vector2> target;

    std::optional<HumanModel> human;
    DelayLine<Mark> seen;
    double clock = 0.0;     // seconds of play seen, the human's clock
    float aimError = 0.0f;  // degrees the current aim is off by
    int aimSource = -2;     // the mark the current aim error belongs to; -1 the rest angle, -2 none yet
};

}  // namespace twintilt
