/*
 * Plays the game scene with random input on a headless device and collects the replays kept from
 * it. Frames reach the device through the recorder; a score reported to the local services goes to
 * the keeper, which also gets the answer through the second hook. The leaderboard and the keeper
 * add to one shared list of warnings.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/RandomInput.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "content/AssetLibrary.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "replay/DataFingerprint.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayKeeper.h"
#include "support/ScratchFolder.h"

namespace twintilt::testing {

inline const std::filesystem::path kData = std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";

// A headless device with the desktop's game services, so reports reach a real leaderboard.
class DesktopServicesDevice : public HeadlessDevice {
public:
    explicit DesktopServicesDevice(SqliteLeaderboard& leaderboard) : services(leaderboard, false) {}
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return services; }
    LocalGameServices services;
};

// The window's set-up on a headless device: recorded frames, kept replays and a leaderboard,
// played by random input with uneven frame times as a real screen gives them.
struct RecordedRun {
    std::uint64_t seed;
    ::twintilt::ScratchFolder scratch;
    std::vector<std::string> warnings;
    // Members are built in the order written, and several take a reference to one above them:
    // device, recording, engine, scene. The callbacks hold `this`, so a run has to stay where it
    // was built.
    SqliteLeaderboard leaderboard{[this](const std::string& text) { warnings.push_back(text); }};
    DesktopServicesDevice device{leaderboard};
    RecordingDevice recording{device};
    Engine engine{recording, seed};
    AssetLibrary assets;
    Scene scene{engine};
    GameSceneRefs refs;
    std::optional<GameFrame> gameFrame;
    std::optional<ReplayKeeper> keeper;
    std::vector<std::filesystem::path> kept;

    explicit RecordedRun(std::uint64_t runSeed = 7) : seed(runSeed) {
        EXPECT_TRUE(leaderboard.Open(scratch.Path() / "leaderboard.sqlite3"));
        device.RecordingSettings().Set("tutorialDone", 1);
        refs = BuildGameScene(scene, assets, kData, GameSceneOptions{});
        gameFrame.emplace(scene, refs);
        std::string error;
        // A missing fingerprint marks the test as failed, yet the set-up goes on with 0 in its
        // place.
        const auto fingerprint = DataFingerprint(kData, error);
        EXPECT_TRUE(fingerprint) << error;
        keeper.emplace(
            recording, ReplayKeeper::Run{Replay::ThisBuild(), fingerprint.value_or(0), false},
            scratch.Path() / "replays", [this](const std::string& text) { warnings.push_back(text); },
            [this](const std::filesystem::path& replay) { kept.push_back(replay); });
        // The hooks dereference `keeper`, so they are set after it has been built.
        device.services.SetReportHooks(
            {[this](std::int64_t score) { return keeper->KeepSession(score); },
             [this](bool stored, const std::string& replay) { keeper->Answered(stored, replay); }});
    }
    // The body runs before the members are destroyed, so the class-wide front is cleared while the
    // engine still lives.
    ~RecordedRun() { Vibration::SetService(nullptr); }

    void PlayUntilReplaysKept(std::size_t count, long frameLimit) {
        RandomInput input(refs, device, 7);
        long frame = 0;
        // The hook refers to the locals `input` and `frame`, so it is taken off again before they
        // go out of scope.
        device.beforeFrame = [&](long) {
            input.BeforeFrame();
            // Between 50 and 70 frames a second, never twice the same.
            device.frameTime = 1.0f / (60.0f + 10.0f * std::sin(static_cast<float>(frame) * 0.37f));
        };
        // `count` is the total since construction, not the number of new replays. At `frameLimit`
        // the loop just stops, so a caller has to check `kept`.
        for (; frame < frameLimit && kept.size() < count; ++frame) gameFrame->Run();
        device.beforeFrame = nullptr;
    }
};

}  // namespace twintilt::testing
