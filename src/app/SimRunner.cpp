#include "app/SimRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/DataLocator.h"
#include "app/ScriptPlayer.h"
#include "app/SimOptions.h"
#include "app/SimScript.h"
#include "app/TraceObserver.h"
#include "app/TraceWriter.h"
#include "backends/headless/HeadlessDevice.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameScene.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/FileSettingsStore.h"
#include "platform/Scene.h"

namespace twintilt {

namespace {

constexpr int kBadInput = 2;

int Fail(const std::string& message) {
    std::cerr << "twintilt sim: " << message << "\n";
    return kBadInput;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Closes the trace file (not standard output) when the run ends, however it ends.
struct TraceFile {
    std::FILE* stream = nullptr;
    bool owned = false;
    ~TraceFile() {
        if (owned && stream) std::fclose(stream);
    }
};

std::unique_ptr<SettingsStore> MakeSettings(const SimOptions& options) {
    if (options.settingsFile.empty()) return std::make_unique<MemorySettingsStore>();
    return std::make_unique<FileSettingsStore>(options.settingsFile, [](const std::string& warning) {
        std::cerr << "twintilt sim: warning: " << warning << "\n";
    });
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<SimOptions> parsed = SimOptions::Parse(args, error);
    if (!parsed) return Fail(error + "\n" + SimOptions::Usage());
    const SimOptions& options = *parsed;
    if (options.help) {
        std::cout << SimOptions::Usage();
        return 0;
    }

    std::string looked;
    const auto dataDirectory = DataLocator::Find(options.dataDirectory, looked);
    if (!dataDirectory) return Fail("no game data found (looked in " + looked + "); give the folder with --data DIR");

    SimScript script;
    if (!options.scriptFile.empty()) {
        const std::optional<std::string> text = ReadText(options.scriptFile);
        if (!text) return Fail(options.scriptFile + ": cannot be read");
        std::optional<SimScript> read = SimScript::Parse(*text, options.scriptFile, error);
        if (!read) return Fail(error);
        script = std::move(*read);
    }

    TraceFile traceFile;
    if (options.traceFile == "-") {
        traceFile.stream = stdout;
    } else if (!options.traceFile.empty()) {
        traceFile.stream = std::fopen(options.traceFile.c_str(), "w");
        if (traceFile.stream == nullptr) return Fail(options.traceFile + ": cannot be written");
        traceFile.owned = true;
    }

    HeadlessDevice device(MakeSettings(options));
    device.frameTime = options.dt;
    device.screenWidth = options.screenWidth;
    device.screenHeight = options.screenHeight;
    device.gameServices.signInAnswer = options.signIn;
    device.gameServices.reportAnswer = options.report;
    Engine engine(device, options.seed);
    AssetLibrary assets;
    Scene scene(engine);
    GameSceneRefs refs;
    try {
        refs = BuildGameScene(scene, assets, *dataDirectory, GameSceneOptions{options.tutorial});
    } catch (const ContentError& bad) {
        return Fail(std::string("bad game data: ") + bad.what());
    }

    ScriptPlayer player(std::move(script), [&refs](const std::string& name) -> std::optional<Vector2> {
        const NamedButton* button = refs.Button(name);
        if (button == nullptr) return std::nullopt;
        return button->ScreenPoint();
    });
    if (const auto unknown = player.FirstUnknownButton()) {
        return Fail(options.scriptFile + ": no button named \"" + *unknown + "\"");
    }

    TraceWriter trace(traceFile.stream);
    TraceObserver observer(trace, refs, device);
    device.beforeFrame = [&](long frame) {
        trace.SetClock(frame, device.RealTimeSinceStartup() + device.frameTime);
        player.Apply(frame, device);
    };
    for (long frame = 0; frame < options.frames; ++frame) {
        scene.RunFrame();
        observer.AfterFrame();
        if (player.SnapshotRequested()) trace.Write("snapshot", observer.Snapshot());
    }
    trace.Write("summary", observer.Summary());
    engine.settings.Save();
    Vibration::SetService(nullptr);

    if (traceFile.stream != stdout) {
        std::cout << "twintilt sim: " << options.frames << " frames, " << device.RealTimeSinceStartup()
                  << " s; state " << observer.Summary()["state"].get<std::string>() << "; last session "
                  << observer.LastSessionTime() << " s; scores " << observer.Summary()["scores"].dump() << "\n";
    }
    return 0;
}

}  // namespace twintilt
