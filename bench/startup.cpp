// Start-up to the first frame: loading the content of data/, building the game scene from it and
// running its first frame (creation of every component), as `twintilt` and `twintilt sim` do; the
// splash picture the window shows first, drawn as the renderer draws it; and the desktop window's
// whole path: opening the window and the renderer, building the game scene and drawing its first
// frame (with all the art that frame rasterises), with sound through SDL's dummy driver, as
// `twintilt --quit-after 1` does on a machine with a sound device.
//
// The window benchmark runs on the X server the window tests use: our own Xvfb when it is
// installed, else $DISPLAY; with neither it is left out, and says so.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "backends/gles2/VisibleRegion.h"
#include "backends/procedural/SpriteArt.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlDevice.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "content/AssetLibrary.h"
#include "flow/GameManager.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/SpriteCollection.h"
#include "support/ContentWorld.h"
#include "support/XServer.h"

namespace twintilt {
namespace {

void BM_StartUpToTheFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto content = std::make_unique<testing::ContentWorld>();
        content->world.Step();
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SplashPicture(benchmark::State& state) {
    testing::ContentWorld content;
    const SpriteCollection* collection = nullptr;
    const SpriteFrame* splash = nullptr;
    for (const SpriteCollection& candidate : content.assets.Collections()) {
        if (!splash && (splash = candidate.Find("splash"))) collection = &candidate;
    }
    if (!splash) {
        state.SkipWithError("the content has no splash frame");
        return;
    }
    for (auto _ : state) {
        const Art art = SpriteArt::Draw(collection->name, splash->art, splash->name, splash->size);
        benchmark::DoNotOptimize(VisibleRegion::Of(art.image));
    }
}
BENCHMARK(BM_SplashPicture)->Unit(benchmark::kMillisecond);

// The desktop game in a window of its usual size, up to its first frame on the screen.
struct WindowGame {
    MemorySettingsStore settings;
    SqliteLeaderboard leaderboard{[](const std::string&) {}};
    LocalGameServices services{leaderboard, true};
    SdlAudio audio{[](std::string_view) {}};
    SdlDevice device{settings, services, &audio};
    Engine engine{device};
    AssetLibrary assets;
    Scene scene{engine};

    ~WindowGame() { Vibration::SetService(nullptr); }

    bool ToTheFirstFrame(std::string& error) {
        if (!device.Open(WindowSettings{}, error)) return false;
        device.FollowVSyncOf(engine.time);
        audio.Open();
        (void)BuildGameScene(scene, assets, std::filesystem::path(TWINTILT_SOURCE_DIR) / "data", {});
        audio.Load(assets.SoundGroups(),
                   std::vector<AudioClip>(assets.MusicClips().begin(), assets.MusicClips().end()));
        engine.time.vSyncCount = 0;
        scene.RunFrame();
        return true;
    }
};

// Each start-up in a process of its own, as the game starts, which also keeps SDL from being
// started and stopped many times over in one process. The child's exit is part of the time.
void BM_WindowToTheFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            WindowGame game;
            std::string error;
            _exit(game.ToTheFirstFrame(error) ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game's window did not open or draw its first frame");
            return;
        }
    }
}

}  // namespace
}  // namespace twintilt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const twintilt::testing::XServer& x = twintilt::testing::XServer::Shared();
    if (x.display.empty()) {
        std::cerr << "bench_startup: no window benchmark without an X server: " << x.whyNot << "\n";
    } else {
        // The video driver is SDL's choice, as it is for the game.
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // A sound device on any machine: what the game synthesises for it is part of the start-up.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        benchmark::RegisterBenchmark("BM_WindowToTheFirstFrame", twintilt::BM_WindowToTheFirstFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
