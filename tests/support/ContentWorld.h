#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/GameScene.h"
#include "platform/Log.h"
#include "support/TestWorld.h"
#include "support/VibrationFront.h"

namespace twintilt::testing {

// The real game scene, built from the repository's data/ (or another directory) into a headless
// world. The assets outlive the scene; the class-wide vibration front is reset afterwards.
struct ContentWorld {
    AssetLibrary assets;
    TestWorld world;
    GameSceneRefs refs;
    VibrationFront vibrationFront;

    static std::filesystem::path DataDirectory() {
        return std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";
    }

    explicit ContentWorld(const GameSceneOptions& options = {},
                          const std::filesystem::path& dataDirectory = DataDirectory()) {
        refs = BuildGameScene(world.scene, assets, dataDirectory, options);
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;

    [[nodiscard]] std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : world.device.logLines) {
            if (line.level != LogLevel::Info) lines.push_back(line.text);
        }
        return lines;
    }

    // A tap on the named button where its camera shows it now. False when there is no such button.
    bool Press(const std::string& name) {
        const NamedButton* button = refs.Button(name);
        if (button == nullptr) return false;
        const Vector2 point = button->ScreenPoint();
        world.Tap(point.x, point.y);
        world.Step();
        return true;
    }

    // Steps until `done` holds, at most `seconds` of frames; true when it came.
    template <typename Done>
    bool StepUntil(Done done, float seconds) {
        return world.StepUntil(done, seconds);
    }
};

}  // namespace twintilt::testing
