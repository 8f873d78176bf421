#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "backends/headless/HeadlessDevice.h"
#include "content/AssetLibrary.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayback.h"
#include "trace/TraceObserver.h"
#include "trace/TraceWriter.h"

namespace twintilt {
namespace {

const std::filesystem::path kData = std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";
constexpr std::uint64_t kSeed = 5;
constexpr long kSnapshotEvery = 30;  // frames

// A trace kept in a temporary file, read back as lines.
class TraceLines {
public:
    TraceLines() : file(std::tmpfile()), writer(file) {}
    ~TraceLines() { std::fclose(file); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    TraceWriter& Writer() { return writer; }
    // Every line but the score reports, which only the headless services announce.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::rewind(file);
        std::vector<std::string> lines;
        std::string line;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            if (line.find("\"type\":\"score\"") == std::string::npos) lines.push_back(line);
            line.clear();
        }
        return lines;
    }

private:
    std::FILE* file;
    TraceWriter writer;
};

// Clocks the trace as `sim` does, once this frame's input and frame time are set.
void TraceFrames(HeadlessDevice& device, TraceWriter& writer, const std::function<void(long)>& input) {
    device.beforeFrame = [&device, &writer, input](long frame) {
        if (input) input(frame);
        writer.SetClock(frame, device.RealTimeSinceStartup() + device.frameTime);
    };
}

// A game played on the headless device as `sim --autoplay --human` plays it, with uneven frame
// times, is recorded; its replay re-run through the replay path must write the same trace.
TEST(GameFrame, ASimRunAndItsReplayReRunWriteTheSameTrace) {
    TraceLines simTrace;
    Replay replay;
    {
        HeadlessDevice device;
        device.RecordingSettings().Set("tutorialDone", 1);
        RecordingDevice recording(device);
        Engine engine(recording, kSeed);
        AssetLibrary assets;
        Scene scene(engine);
        const GameSceneRefs refs = BuildGameScene(scene, assets, kData, GameSceneOptions{});
        TraceObserver observer(simTrace.Writer(), refs, device);
        Autopilot pilot(refs, device, HumanLimits{}, kSeed);
        pilot.retry = false;
        TraceFrames(device, simTrace.Writer(), [&](long frame) {
            pilot.BeforeFrame();
            // Between 50 and 70 frames a second, as a real screen gives them.
            device.frameTime = 1.0f / (60.0f + 10.0f * std::sin(static_cast<float>(frame) * 0.37f));
        });
        GameFrame gameFrame(scene, refs);
        for (long frame = 0; frame < 60 * 60 * 10 && observer.ScoresReported().empty(); ++frame) {
            gameFrame.Run();
            observer.AfterFrame();
            if (frame % kSnapshotEvery == 0) simTrace.Writer().Write("snapshot", observer.Snapshot());
        }
        device.beforeFrame = nullptr;
        ASSERT_EQ(observer.ScoresReported().size(), 1u) << "the autopilot should die within ten minutes";
        replay.gameVersion = Replay::ThisBuild();
        replay.seed = kSeed;
        replay.settings = recording.StartingSettings();
        replay.reportAnswers = {true};
        replay.session = 1;
        replay.score = observer.ScoresReported().front();
        replay.frameCount = recording.FrameCount();
        replay.frames = recording.Frames();
        Vibration::SetService(nullptr);
    }

    TraceLines replayTrace;
    ReplayPlayback playback(replay, kData);
    TraceObserver observer(replayTrace.Writer(), playback.Refs(), playback.Device());
    TraceFrames(playback.Device(), replayTrace.Writer(), nullptr);
    for (long frame = 0; playback.Step(); ++frame) {
        observer.AfterFrame();
        if (frame % kSnapshotEvery == 0) replayTrace.Writer().Write("snapshot", observer.Snapshot());
    }
    playback.Device().beforeFrame = nullptr;
    std::string error;
    EXPECT_EQ(playback.Result(error), std::optional<std::int64_t>(replay.score)) << error;

    const std::vector<std::string> simLines = simTrace.Lines();
    const std::vector<std::string> replayLines = replayTrace.Lines();
    ASSERT_GT(simLines.size(), 1000u) << "a whole session leaves a long trace";
    for (std::size_t i = 0; i < std::min(simLines.size(), replayLines.size()); ++i)
        ASSERT_EQ(replayLines[i], simLines[i]) << "line " << i;
    EXPECT_EQ(replayLines.size(), simLines.size());
}

}  // namespace
}  // namespace twintilt
