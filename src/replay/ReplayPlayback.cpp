/*
 * Re-runs a recorded session through the game's own scene and frame code and reads back the score
 * it reports. The constructor builds the scene on a device fed from the replay, Step runs one
 * frame per call, and Result judges the outcome after Step has returned false. PlayBack chains the
 * three and turns unusable game data into an error text.
 */
#include "replay/ReplayPlayback.h"

#include "content/ContentError.h"
#include "flow/Vibration.h"
#include "replay/ReplayFile.h"

namespace twintilt {

ReplayPlayback::ReplayPlayback(const Replay& recorded, const std::filesystem::path& dataDirectory)
    : device(recorded), engine(device, recorded.seed), scene(engine) {
    try {
        GameSceneOptions options;
        options.startAtSession = true;
        refs = BuildGameScene(scene, assets, dataDirectory, options);
    } catch (const ContentError&) {
        // The destructor will not run: the class-wide front must not keep this engine's service.
        Vibration::SetService(nullptr);
        throw;
    }
    // Made last because it takes the refs that BuildGameScene has just filled in.
    gameFrame.emplace(scene, refs);
}

ReplayPlayback::~ReplayPlayback() { Vibration::SetService(nullptr); }

bool ReplayPlayback::Step() {
    // A reported score stops the run even with frames left over, which is how Result can tell a
    // recording that goes on too long.
    if (!device.HasFrame() || !device.Services().Reported().empty()) return false;
    gameFrame->Run();
    return true;
}

std::optional<std::int64_t> ReplayPlayback::Result(std::string& error) const {
    const std::vector<std::int64_t>& reported = device.Services().Reported();
    if (!device.Damage().empty()) {
        error = "damaged replay (" + device.Damage() + ")";
        return std::nullopt;
    }
    if (reported.empty()) {
        error = "the re-run never reached the end of its session";
        return std::nullopt;
    }
    // A recording stops in the frame its score is reported; frames beyond it were added later.
    if (device.HasFrame()) {
        error = "invalid replay (it goes on after the end of its session)";
        return std::nullopt;
    }
    return reported.front();
}

std::optional<std::int64_t> PlayBack(const Replay& replay, const std::filesystem::path& dataDirectory,
                                     std::string& error) {
    try {
        ReplayPlayback playback(replay, dataDirectory);
        while (playback.Step()) {
        }
        return playback.Result(error);
    } catch (const ContentError& bad) {
        error = std::string("bad game data: ") + bad.what();
        return std::nullopt;
    }
}

}  // namespace twintilt
