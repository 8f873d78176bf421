#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/AutopilotAim.h"
#include "autopilot/Taps.h"

namespace twintilt {

class HeadlessDevice;
class InputFeed;
struct GameSceneRefs;
struct NamedButton;

// A player for `twintilt sim --autoplay` and the tests. Before each frame it looks at the scene as
// a player sees the screen and answers with a player's inputs only: the device's gravity and
// touches. It presses start (or the daily run) on the main menu, plays the tutorial's steps as their signs
// ask (shoot the enemy rolling one way, then the other; shoot down a shot with the right shooter; let the
// left one block), plays sessions with AutopilotAim, presses back on the options and pause
// screens and the tilt warning, and presses retry after a game over when `retry` is set. It uses
// no clock and, unless it plays as a human, no randomness; the human's draws come from its own
// generator seeded with `seed`, so a scene and seed always give the same game. The scene and the
// device must outlive it; nothing allocates per frame once it is built.
class Autopilot {
public:
    Autopilot(const GameSceneRefs& refs, HeadlessDevice& device,
              const std::optional<HumanLimits>& human = std::nullopt, std::uint64_t seed = 1);
    // Plays on any device fed from code; `frameTime` (seconds) is the frame the human mode plans for.
    Autopilot(const GameSceneRefs& refs, InputFeed& device, float frameTime,
              const std::optional<HumanLimits>& human = std::nullopt, std::uint64_t seed = 1);
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    bool retry = true;   // press retry on the game-over screen
    bool daily = false;  // press the daily run on the main menu instead of start

    // Sets this frame's input; call it from the device's beforeFrame.
    void BeforeFrame();

    [[nodiscard]] const AutopilotAim& Aiming() const { return aim; }

private:
    // Taps the button if it is live and no button was pressed just before; true when it tapped.
    bool PressWhenLive(const NamedButton* button);
    void Play(const AutopilotAim::Rules& rules);
    [[nodiscard]] AutopilotAim::Rules TutorialRules() const;

    static constexpr long kPressAgain = 60;  // frames before a button still live is pressed again

    const GameSceneRefs* refs;
    InputFeed* device;
    AutopilotAim aim;
    const NamedButton* startButton;
    const NamedButton* dailyButton;
    const NamedButton* retryButton;
    const NamedButton* resumeButton;
    const NamedButton* tiltBackButton;
    const NamedButton* optionsBackButton;
    Taps taps;
    long framesSincePress = kPressAgain;
};

}  // namespace twintilt
