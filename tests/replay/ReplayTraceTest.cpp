#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/Autopilot.h"
#include "backends/headless/HeadlessDevice.h"
#include "content/AssetLibrary.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "flow/GameManager.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFrames.h"
#include "replay/ReplayPlayback.h"
#include "trace/TraceObserver.h"
#include "trace/TraceWriter.h"

namespace twintilt {
namespace {

const std::filesystem::path kData = std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";
constexpr std::uint64_t kSeed = 7;
constexpr long kSnapshotEvery = 30;  // frames

// The trace of one session, from the frame of its set-up on, kept in a temporary file and read
// back as lines. Its clock counts frames and frame time from the set-up, so sessions set up at
// different moments of their processes can be compared line by line.
class SessionTrace {
public:
    SessionTrace() : file(std::tmpfile()) {}
    ~SessionTrace() { std::fclose(file); }
    SessionTrace(const SessionTrace&) = delete;
    SessionTrace& operator=(const SessionTrace&) = delete;

    TraceWriter& Writer() { return writer; }
    // Follows the set-ups of `device` from now on and traces the `session`th (from 1).
    void Follow(HeadlessDevice& device, int session) {
        device.onSessionSetUp = [this, &device, session](std::uint64_t) {
            if (++setUps != session) return;
            writer = TraceWriter(file);
            frame = 0;
            time = device.frameTime;
            writer.SetClock(frame, time);
        };
    }
    // Before each frame, once its frame time is set.
    void BeforeFrame(float frameTime) {
        if (!writer.IsOpen()) return;
        time += frameTime;
        writer.SetClock(++frame, time);
    }
    // After each frame: a snapshot every so often once the session plays (before, the screen
    // still shows wherever the player came from).
    // The main menu's buttons, never shown again once a session was set up, measure themselves
    // only once shown, so a fresh game has them unmeasured.
    static std::string WithoutMenuButtons(const std::string& line) {
        nlohmann::json fields = nlohmann::json::parse(line);
        if (!fields.contains("buttons")) return line;
        nlohmann::json& buttons = fields["buttons"];
        for (auto it = buttons.begin(); it != buttons.end();) {
            const std::string name = (*it)["name"];
            it = name == "start" || name == "daily" || name == "options" || name == "scores"
                     ? buttons.erase(it)
                     : it + 1;
        }
        return fields.dump();
    }

    void AfterFrame(TraceObserver& observer, const GameManager& game) {
        if (!writer.IsOpen()) return;
        playing = playing || game.state == GameState_t::Session;
        if (playing && frame % kSnapshotEvery == 0) writer.Write("snapshot", observer.Snapshot());
    }

    // Every line but the score reports, which only the headless services announce, and the
    // fresh game's first state, which a game set up after others has reported long before.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::rewind(file);
        std::vector<std::string> lines;
        std::string line;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            if (line.find("\"type\":\"score\"") == std::string::npos &&
                line.find("\"state\":\"Splash\"") == std::string::npos)
                lines.push_back(WithoutMenuButtons(line));
            line.clear();
        }
        return lines;
    }

private:
    std::FILE* file;
    TraceWriter writer;
    int setUps = 0;
    bool playing = false;
    long frame = 0;
    double time = 0.0;
};

void ExpectSameTrace(const SessionTrace& expected, const SessionTrace& actual) {
    const std::vector<std::string> want = expected.Lines();
    const std::vector<std::string> got = actual.Lines();
    ASSERT_GT(want.size(), 1000u) << "a whole session leaves a long trace";
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i;
    EXPECT_EQ(got.size(), want.size());
}

// Between 50 and 70 frames a second, as a real screen gives them.
float UnevenFrameTime(long frame) {
    return 1.0f / (60.0f + 10.0f * std::sin(static_cast<float>(frame) * 0.37f));
}

// The game as the window runs it, on the headless device, with its frames recorded.
struct RecordedGame {
    HeadlessDevice device;
    RecordingDevice recording{device};
    Engine engine{recording, kSeed};
    AssetLibrary assets;
    Scene scene{engine};
    GameSceneRefs refs;
    std::optional<GameFrame> gameFrame;

    RecordedGame() {
        device.RecordingSettings().Set("tutorialDone", 1);
        refs = BuildGameScene(scene, assets, kData, GameSceneOptions{});
        gameFrame.emplace(scene, refs);
    }
    ~RecordedGame() { Vibration::SetService(nullptr); }
};

// The first session of a process played by the autopilot as `sim --autoplay --human` plays it:
// its trace and its replay.
void PlayFirstSession(SessionTrace& trace, Replay& replay) {
    RecordedGame game;
    TraceObserver observer(trace.Writer(), game.refs, game.device);
    Autopilot pilot(game.refs, game.device, HumanLimits{}, kSeed);
    pilot.retry = false;
    trace.Follow(game.device, 1);
    game.device.beforeFrame = [&](long frame) {
        pilot.BeforeFrame();
        game.device.frameTime = UnevenFrameTime(frame);
        trace.BeforeFrame(game.device.frameTime);
    };
    for (long frame = 0; frame < 60 * 60 * 10 && observer.ScoresReported().empty(); ++frame) {
        game.gameFrame->Run();
        observer.AfterFrame();
        trace.AfterFrame(observer, *game.refs.gameManager);
    }
    game.device.beforeFrame = nullptr;
    ASSERT_EQ(observer.ScoresReported().size(), 1u) << "the autopilot should die within ten minutes";
    replay.gameVersion = Replay::ThisBuild();
    replay.seed = game.recording.SessionSeed();
    replay.settings = game.recording.StartingSettings();
    replay.score = observer.ScoresReported().front();
    replay.frameCount = game.recording.FrameCount();
    replay.frames = game.recording.Frames();
}

// A session recorded on the headless device re-runs from its replay, in a fresh game, into the
// same trace.
TEST(GameFrame, ASessionAndItsReplayReRunWriteTheSameTrace) {
    SessionTrace played;
    Replay replay;
    PlayFirstSession(played, replay);
    ASSERT_EQ(replay.seed, kSeed) << "no run gave the session a seed of its own";

    SessionTrace reRun;
    ReplayPlayback playback(replay, kData);
    TraceObserver observer(reRun.Writer(), playback.Refs(), playback.Device());
    reRun.Follow(playback.Device(), 1);
    playback.Device().beforeFrame = [&](long) { reRun.BeforeFrame(playback.Device().frameTime); };
    while (playback.Step()) {
        observer.AfterFrame();
        reRun.AfterFrame(observer, *playback.Refs().gameManager);
    }
    playback.Device().beforeFrame = nullptr;
    std::string error;
    EXPECT_EQ(playback.Result(error), std::optional<std::int64_t>(replay.score)) << error;
    ExpectSameTrace(played, reRun);
}

// The inputs of a process's first session, played as the fifth session of another process (the
// four before it played by the autopilot on seeds of their own), give the same session.
TEST(GameFrame, TheSameInputsAsFirstAndAsFifthSessionWriteTheSameTrace) {
    SessionTrace first;
    Replay replay;
    PlayFirstSession(first, replay);

    SessionTrace fifth;
    RecordedGame game;
    TraceObserver observer(fifth.Writer(), game.refs, game.device);
    Autopilot pilot(game.refs, game.device, HumanLimits{}, kSeed + 1);
    fifth.Follow(game.device, 5);
    const std::string_view frames(reinterpret_cast<const char*>(replay.frames.data()), replay.frames.size());
    ReplayFrameReader reader(frames);
    std::uint64_t keysHeld = 0;
    bool feeding = false;
    std::string damage;
    game.device.beforeFrame = [&](long frame) {
        SessionStart& sessions = game.engine.sessions;
        // The four before it play on seeds of their own, so they leave a different game behind.
        if (sessions.IsRequested() && sessions.Count() < 4)
            sessions.SetNextSeed(kSeed + 100 + sessions.Count());
        feeding = feeding || (sessions.IsRequested() && sessions.Count() == 4);
        ReplayFrame recorded;
        if (feeding) {
            if (reader.Next(recorded, damage)) FeedFrame(recorded, game.device, keysHeld);
        } else {
            pilot.BeforeFrame();
            game.device.frameTime = UnevenFrameTime(frame + 17);
        }
        fifth.BeforeFrame(game.device.frameTime);
    };
    for (long frame = 0; frame < 60 * 60 * 40 && observer.ScoresReported().size() < 5; ++frame) {
        game.gameFrame->Run();
        observer.AfterFrame();
        fifth.AfterFrame(observer, *game.refs.gameManager);
    }
    game.device.beforeFrame = nullptr;
    EXPECT_EQ(damage, "");
    ASSERT_EQ(observer.ScoresReported().size(), 5u) << "four autopilot sessions and the recorded one";
    EXPECT_EQ(observer.ScoresReported().back(), replay.score);
    ExpectSameTrace(first, fifth);
}

}  // namespace
}  // namespace twintilt
