#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/AssetLibrary.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "replay/ReplayDevice.h"

namespace twintilt {

struct Replay;

// A replay's re-run, frame by frame: a fresh game built on a ReplayDevice as the window built it,
// which sets up its session in the first frame, each frame run as every loop runs one. The replay
// must outlive it.
class ReplayPlayback {
public:
    // Throws ContentError when the data is unusable.
    ReplayPlayback(const Replay& replay, const std::filesystem::path& dataDirectory);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Runs the next recorded frame; false, running none, once the recording or its session ended.
    bool Step();
    // After the last step: the score the session reported (hundredths of a second), or nothing with
    // `error` set when the replay is damaged, never reached its session's end or goes on past it.
    [[nodiscard]] std::optional<std::int64_t> Result(std::string& error) const;

    [[nodiscard]] ReplayDevice& Device() { return device; }
    [[nodiscard]] const GameSceneRefs& Refs() const { return refs; }

private:
    ReplayDevice device;
    Engine engine;
    AssetLibrary assets;
    Scene scene;
    GameSceneRefs refs;
    std::optional<GameFrame> gameFrame;
};

// Re-runs a replay headless, as the window ran it, on the game data in `dataDirectory`, and
// answers the score its session reported (hundredths of a second), or nothing with `error` set
// when the data is unusable, the replay is damaged or the session never reported a score.
[[nodiscard]] std::optional<std::int64_t> PlayBack(const Replay& replay,
                                                   const std::filesystem::path& dataDirectory,
                                                   std::string& error);

}  // namespace twintilt
