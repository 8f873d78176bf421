// Whole frames of the desktop game at 1280 x 720 under Mesa's software renderer (llvmpipe): the
// real SdlDevice and GlRenderer in an X window, drawing the game scene at peak load (see
// PeakLoad.h: every enemy cap full, every pool busy, every effect running). One frame is the
// engine's frame, its rendering and the buffer swap, with vsync off; its wall time is what counts
// (llvmpipe rasterises on threads of its own); the main thread's CPU time and that of all threads
// are shown beside it, the latter as a measure of the work that holds on a busy machine.
// The load is topped up every half second between two frames (untimed). Reports the median and
// the 90th percentile of the frame times of each repetition. Target: median below 8 ms.
//
// Runs on the X server the window tests use: our own Xvfb when it is installed, else $DISPLAY;
// with neither it says so and exits with status 1, as it does when the window cannot be opened.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PeakLoad.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SdlDevice.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "content/AssetLibrary.h"
#include "flow/GameManager.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "support/XServer.h"

namespace twintilt {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // seconds of game per frame, however long a frame takes
constexpr int kWarmUpFrames = 720;          // new character poses are painted (and cached) meanwhile
constexpr int kFramesPerRepetition = 600;

// The desktop game in a 1280 x 720 window, in a session at peak load.
struct WindowGame {
    MemorySettingsStore settings;
    SqliteLeaderboard leaderboard{[](const std::string&) {}};
    LocalGameServices services{leaderboard, false};
    SdlDevice device{settings, services, nullptr};
    Engine engine{device};
    AssetLibrary assets;
    Scene scene{engine};
    GameSceneRefs refs;
    std::unique_ptr<bench::PeakLoad> peak;
    long frame = 0;

    ~WindowGame() { Vibration::SetService(nullptr); }

    bool Open(std::string& error) {
        if (!device.Open(WindowSettings{}, error)) return false;
        device.SetFixedFrameTime(kFrameTime);
        device.FollowVSyncOf(engine.time);
        refs = BuildGameScene(scene, assets, std::filesystem::path(TWINTILT_SOURCE_DIR) / "data", {});
        peak = std::make_unique<bench::PeakLoad>(
            engine, refs, [this] { Step(); },
            [this](const std::string& name) {
                const Vector2 at = refs.Button(name)->ScreenPoint();
                device.QueueTouch({0, TouchPhase::Began, at});
                Step();
                device.QueueTouch({0, TouchPhase::Ended, at});
                Step();
            });
        if (refs.gameManager->state != GameState_t::Session) {
            error = "the game did not get into a session";
            return false;
        }
        // The game asks for vsync when it starts; the benchmark wants every frame it can draw.
        engine.time.vSyncCount = 0;
        for (int i = 0; i < kWarmUpFrames; ++i) Step();
        return true;
    }

    void Step() {
        scene.RunFrame();
        if (++frame % bench::PeakLoad::kTopUpFrames == 0 && peak) peak->Fill();
    }
};

// CPU time of every thread of the process, llvmpipe's included.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void WindowFrame(benchmark::State& state, WindowGame& game) {
    std::vector<double> milliseconds;
    milliseconds.reserve(kFramesPerRepetition);
    double processSeconds = 0.0;
    for (auto _ : state) {
        const double processStart = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        game.scene.RunFrame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        processSeconds += ProcessSeconds() - processStart;
        if (++game.frame % bench::PeakLoad::kTopUpFrames == 0) {
            state.PauseTiming();
            game.peak->Fill();
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p90_ms"] = Percentile(milliseconds, 0.9);
    state.counters["all_threads_cpu_ms"] = processSeconds * 1000.0 / static_cast<double>(milliseconds.size());
    state.counters["enemies"] = game.peak->ActiveEnemies();
}

}  // namespace
}  // namespace twintilt

int main(int argc, char** argv) {
    using twintilt::testing::XServer;
    const XServer& x = XServer::Shared();
    if (x.display.empty()) {
        std::cerr << "bench_window_frame: cannot run without an X server: " << x.whyNot << "\n";
        return 1;
    }
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    twintilt::WindowGame game;
    std::string error;
    if (!game.Open(error)) {
        std::cerr << "bench_window_frame: cannot open the game's window on " << x.display << ": " << error
                  << "\n";
        return 1;
    }
    benchmark::RegisterBenchmark("BM_WindowFrame1280x720", twintilt::WindowFrame, std::ref(game))
        ->Iterations(twintilt::kFramesPerRepetition)
        ->Repetitions(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
