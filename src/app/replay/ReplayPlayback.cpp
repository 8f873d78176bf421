/*
 * Plays a replay through the real game scene, with a device that feeds the recorded input in place
 * of a window. Frames run until the device has none left or as many scores have been reported as
 * the replay's session number. The checks after the loop then decide whether the last of those
 * scores is a valid answer.
 */
#include "app/replay/ReplayPlayback.h"

#include "app/LeaderboardScreen.h"
#include "app/replay/ReplayDevice.h"
#include "app/replay/ReplayFile.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameScene.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace twintilt {

std::optional<std::int64_t> PlayBack(const Replay& replay, const std::filesystem::path& dataDirectory,
                                     std::string& error) {
    // The engine takes the recorded seed, so its random draws start as they did in the recording.
    ReplayDevice device(replay);
    Engine engine(device, replay.seed);
    AssetLibrary assets;
    Scene scene(engine);
    try {
        (void)BuildGameScene(scene, assets, dataDirectory, GameSceneOptions{});
    } catch (const ContentError& bad) {
        error = std::string("bad game data: ") + bad.what();
        return std::nullopt;
    }
    // The window's own overlay is part of the scene it played.
    const LeaderboardScreen leaderboardScreen(scene, assets);

    const std::vector<std::int64_t>& reported = device.Services().Reported();
    while (device.HasFrame() && reported.size() < replay.session) scene.RunFrame();
    Vibration::SetService(nullptr);
    // Comes before the score count, so that damage is named as the cause even when scores are
    // missing too.
    if (!device.Damage().empty()) {
        error = "damaged replay (" + device.Damage() + ")";
        return std::nullopt;
    }
    if (reported.size() < replay.session) {
        error = "the re-run never reached the end of session " + std::to_string(replay.session);
        return std::nullopt;
    }
    // A recording stops in the frame its score is reported; frames beyond it were added later.
    if (device.HasFrame()) {
        error = "invalid replay (it goes on after the end of session " + std::to_string(replay.session) + ")";
        return std::nullopt;
    }
    // Sessions count from 1: session 3 reads reported[2], which exists because a shorter list has
    // already returned.
    return reported[replay.session - 1];
}

}  // namespace twintilt
