/*
 * Plays the game without a window, either once for a given number of frames or once per seed until
 * the first game over, and returns a status code. RunSim parses the arguments and finds the data;
 * WithGame then builds the device, engine and scene and calls back into the chosen way of playing.
 * In both ways the device's beforeFrame hook supplies input, GameFrame advances the game, and the
 * observers look at the result afterwards. A non-zero code travels back up unchanged and skips the
 * wait for a server and the saving of settings.
 */
#include "app/SimRunner.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "app/DataLocator.h"
#include "app/DrawListJson.h"
#include "app/ErrorQuote.h"
#if !defined(__EMSCRIPTEN__)
#include "app/OnlineClient.h"
#endif
#include "app/ScriptPlayer.h"
#include "app/SimOptions.h"
#include "app/SimScript.h"
#include "autopilot/Autopilot.h"
#include "autopilot/RandomInput.h"
#include "backends/headless/HeadlessDevice.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "flow/GameManager.h"
#include "flow/Vibration.h"
#include "monitor/SessionRecorder.h"
#include "monitor/SoakMonitor.h"
#include "monitor/SurvivalReport.h"
#include "platform/Engine.h"
#include "platform/FileSettingsStore.h"
#include "platform/Scene.h"
#include "replay/DataFingerprint.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "trace/TraceObserver.h"
#include "trace/TraceWriter.h"

namespace twintilt {

namespace {

// Differs from kCheckFailed so that a caller can tell a run that could not be carried out,
// including one whose trace cannot be written, from a game that broke an invariant.
constexpr int kBadInput = 2;
constexpr int kCheckFailed = 1;
#if !defined(__EMSCRIPTEN__)
// How long the end of a run waits for the server to verify what was submitted.
constexpr std::chrono::seconds kServerPatience{60};
#endif

int Fail(const std::string& message) {
    std::cerr << "twintilt sim: " << message << "\n";
    return kBadInput;
}

int CheckFailed(long frame, const HeadlessDevice& device, const std::string& what) {
    std::cerr << "twintilt sim: check failed after frame " << frame << " (" << device.RealTimeSinceStartup()
              << " s): " << what << "\n";
    return kCheckFailed;
}

// The trace's stream: a file, closed when the run ends however it ends, or standard output.
struct TraceFile {
    std::FILE* stream = nullptr;
    // True for a file opened by RunSim and false for standard output, which is flushed but must
    // stay open for the rest of the program.
    bool owned = false;
    std::string name;

    // Flushes and closes the trace; a write the system refused at the last moment (a full disk)
    // is an error, not a quiet loss.
    [[nodiscard]] std::optional<std::string> Finish() {
        if (stream == nullptr) return std::nullopt;
        // Cleared first so that an error left by some earlier call is not reported as the reason
        // for this failure.
        errno = 0;
        const bool written = owned ? std::fclose(stream) == 0 : std::fflush(stream) == 0;
        // Forgotten even when closing failed: fclose ends the stream's life either way, and the
        // destructor would otherwise close it a second time.
        stream = nullptr;
        if (written) return std::nullopt;
        return CannotWrite(errno != 0 ? std::strerror(errno) : "write failed");
    }
    [[nodiscard]] std::string CannotWrite(const std::string& reason) const {
        return name + ": the trace cannot be written: " + reason;
    }
    // Closes the file when an exception leaves RunSim before Finish; after Finish the stream is
    // null and nothing happens.
    ~TraceFile() {
        if (owned && stream) std::fclose(stream);
    }
};

std::unique_ptr<FileSettingsStore> OpenSettingsFile(const SimOptions& options) {
    return std::make_unique<FileSettingsStore>(options.settingsFile, [](const std::string& warning) {
        std::cerr << "twintilt sim: warning: " << warning << "\n";
    });
}

// Reads a settings file and keeps every write in memory, so that many runs all start from the
// same stored settings.
class UnwrittenSettings : public SettingsStore {
public:
    explicit UnwrittenSettings(std::unique_ptr<FileSettingsStore> file) : stored(std::move(file)) {}

    // A key has three states: absent from `written` means the file's value counts, a number there
    // replaces it, and an empty optional marks a deleted key. The last must be answered with
    // nothing instead of falling back to the file, or a deleted setting would reappear.
    [[nodiscard]] std::optional<int> Get(std::string_view key) const override {
        const auto it = written.find(key);
        return it == written.end() ? stored->Get(key) : it->second;
    }
    void Set(std::string_view key, int value) override { written[std::string(key)] = value; }
    void Delete(std::string_view key) override { written[std::string(key)] = std::nullopt; }

private:
    std::unique_ptr<FileSettingsStore> stored;
    // The transparent comparison std::less<> lets Get search with a string_view without building a
    // string for each lookup.
    std::map<std::string, std::optional<int>, std::less<>> written;
};

// Called once per game, so with many runs each gets a new overlay and no run sees another's
// writes.
std::unique_ptr<SettingsStore> MakeSettings(const SimOptions& options) {
    if (options.settingsFile.empty()) return std::make_unique<MemorySettingsStore>();
    if (options.runs > 0) return std::make_unique<UnwrittenSettings>(OpenSettingsFile(options));
    return OpenSettingsFile(options);
}

using Play = std::function<int(HeadlessDevice& device, Scene& scene, const GameSceneRefs& refs)>;

// Builds one game as the window would (device, engine, scene from the data) and hands it to
// `play`, whose result it returns; unusable data fails with a message instead.
int WithGame(const SimOptions& options, std::uint64_t seed, const std::filesystem::path& dataDirectory,
             const Play& play) {
    HeadlessDevice device(MakeSettings(options));
    device.frameTime = options.dt;
    device.screenWidth = options.screenWidth;
    device.screenHeight = options.screenHeight;
    device.gameServices.signInAnswer = options.signIn;
    device.gameServices.reportAnswer = options.report;
    if (options.dailyDate) device.wallClock = *options.dailyDate;
#if defined(__EMSCRIPTEN__)
    // The browser build's sim has no network client (its options refuse --server).
    Device& played = device;
#else
    // Against a server the scripted services are the local board, and sessions are recorded for
    // their submissions.
    std::optional<OnlineClient> online;
    // Wraps the device in either case, but the engine runs on it only when a server was given.
    RecordingDevice recording(device);
    if (!options.server.empty()) {
        std::string error;
        const auto fingerprint = DataFingerprint(dataDirectory, error);
        if (!fingerprint) return Fail(error);
        std::optional<std::filesystem::path> tokenFolder;
        // Made absolute first because a bare file name such as "s.txt" has an empty parent path;
        // this way the folder is the current directory. Without a settings file the client gets no
        // folder.
        if (!options.settingsFile.empty())
            tokenFolder = std::filesystem::absolute(options.settingsFile).parent_path();
        online.emplace(
            OnlineClient::Setup{
                options.server, tokenFolder, {Replay::ThisBuild(), *fingerprint, false}, true},
            device.gameServices,
            [](const std::string& text) { std::cerr << "twintilt sim: " << text << "\n"; });
        // The client is tied to the recording and put in place of the scripted services before the
        // engine and scene exist, so they are built on the final arrangement.
        online->RecordFrom(recording);
        device.servicesInUse = &online->Services();
    }
    Device& played = online ? static_cast<Device&>(recording) : device;
#endif
    // The order of declarations matters: the scene is built on the engine and the engine on
    // `played`, and locals are destroyed in reverse, so each goes before what it refers to.
    Engine engine(played, seed);
    AssetLibrary assets;
    Scene scene(engine);
    GameSceneRefs refs;
    try {
        refs = BuildGameScene(scene, assets, dataDirectory, GameSceneOptions{options.tutorial, {}});
    } catch (const ContentError& bad) {
        return Fail(std::string("bad game data: ") + bad.what());
    }
    const int code = play(device, scene, refs);
    // The hook captured references to locals of `play`, such as the pilot, which no longer exist.
    // It is removed before anything else here can use the device.
    device.beforeFrame = nullptr;
#if !defined(__EMSCRIPTEN__)
    // Unanswered submissions print a message but leave the code at 0, so a slow server does not
    // turn a finished run into a failed one.
    if (online && code == 0) {
        if (!online->Settle(kServerPatience))
            std::cerr << "twintilt sim: the server has not answered everything\n";
        online->PrintBoard(std::cout);
    }
#endif
    // A failed run does not reach the save. With UnwrittenSettings the writes end in memory, so
    // the file stays as it was.
    if (code == 0) engine.settings.Save();
    // The service is set on Vibration itself and not on an object of this game, so the pointer is
    // cleared while the game's objects still exist. The next seed then starts without it.
    Vibration::SetService(nullptr);
    return code;
}

// One seed from the splash to its first game over (or the frame limit), played by the autopilot.
int PlayToGameOver(const SimOptions& options, std::uint64_t seed, const std::filesystem::path& dataDirectory,
                   Survival& survival) {
    survival.seed = seed;
    return WithGame(
        options, seed, dataDirectory, [&](HeadlessDevice& device, Scene& scene, const GameSceneRefs& refs) {
            device.keepRecords = false;
            Autopilot pilot(refs, device, options.human, seed);
            // The run is measured up to its first game over, so the pilot must not start another
            // session.
            pilot.retry = false;
            pilot.daily = options.daily;
            std::optional<SessionRecorder> recorder;
            if (options.stats) recorder.emplace(refs);
            device.beforeFrame = [&pilot](long) { pilot.BeforeFrame(); };
            std::optional<SoakMonitor> monitor;
            if (options.check) monitor.emplace(refs);
            const GameManager& flow = *refs.gameManager;
            GameFrame gameFrame(scene, refs);
            // Stops at the game over or at the frame limit, whichever comes first;
            // `survival.ended` below records which of the two it was.
            for (long frame = 0; frame < options.frames && flow.state != GameState_t::GameOver; ++frame) {
                gameFrame.Run();
                // Stays true once set, which separates a run that never got past the menus from
                // one that did, whatever state it ends in.
                survival.reachedSession |= flow.state == GameState_t::Session;
                if (recorder) recorder->AfterFrame();
                if (!monitor) continue;
                // Leaves before the survival figures are filled in. RunSeeds then stops as well
                // and prints no table, so partial figures are not shown.
                if (const auto broken = monitor->AfterFrame(device.RealTimeSinceStartup())) {
                    return CheckFailed(frame, device, *broken);
                }
            }
            survival.seconds = flow.sessionTime;
            survival.ended = flow.state == GameState_t::GameOver;
            if (recorder) {
                survival.firstEnemyShot = recorder->FirstEnemyShot();
                survival.windows = recorder->Windows();
            }
            return 0;
        });
}

int RunSeeds(const SimOptions& options, const std::filesystem::path& dataDirectory) {
    std::vector<Survival> runs(static_cast<std::size_t>(options.runs));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Seeds are consecutive: --seed 5 with --runs 3 plays 5, 6 and 7. Each run has its own
        // slot in the vector, in seed order.
        if (const int code = PlayToGameOver(options, options.seed + i, dataDirectory, runs[i]); code != 0)
            return code;
    }
    PrintSurvival(stdout, runs, options.stats);
    return 0;
}

// One run of the frames asked for, fed by the script, the autopilot or random input, traced and
// checked as the options say.
int PlayOneRun(const SimOptions& options, SimScript script, const TraceFile& traceFile,
               HeadlessDevice& device, Scene& scene, const GameSceneRefs& refs) {
    // Gives the player a way to turn a button's name into a screen point; an empty answer marks a
    // name the scene does not have.
    ScriptPlayer player(std::move(script), [&refs](const std::string& name) -> std::optional<Vector2> {
        const NamedButton* button = refs.Button(name);
        if (button == nullptr) return std::nullopt;
        return button->ScreenPoint();
    });
    // Asked before the first frame, so a misspelt button fails at once and not at the moment the
    // script would press it.
    if (const auto unknown = player.FirstUnknownButton()) {
        return Fail(options.scriptFile + ": no button named " + QuoteForError(*unknown));
    }
    std::optional<Autopilot> pilot;
    if (options.autoplay) {
        pilot.emplace(refs, device, options.human, options.seed);
        pilot->daily = options.daily;
    }
    std::optional<RandomInput> randomInput;
    if (options.randomInput) randomInput.emplace(refs, device, options.seed);

    TraceWriter trace(traceFile.stream);
    TraceObserver observer(trace, refs, device);
    std::optional<SoakMonitor> monitor;
    if (options.check) monitor.emplace(refs);
    // The clock is set first so that whatever is traced during the frame carries its number and
    // the time one frame ahead of the device's present reading. The script acts before the
    // autopilot or random input.
    device.beforeFrame = [&](long frame) {
        trace.SetClock(frame, device.RealTimeSinceStartup() + device.frameTime);
        player.Apply(frame, device);
        // Only a snapshot that shows the draws has the engine build them.
        device.wantsDrawList = player.DrawsRequested();
        if (pilot) pilot->BeforeFrame();
        if (randomInput) randomInput->BeforeFrame();
    };
    GameFrame gameFrame(scene, refs);
    for (long frame = 0; frame < options.frames; ++frame) {
        gameFrame.Run();
        // The observer has to see the frame before ClearRecords below empties the device's
        // records, and before a snapshot is taken from it.
        observer.AfterFrame();
        if (player.SnapshotRequested()) {
            nlohmann::json snapshot = observer.Snapshot();
            if (player.DrawsRequested()) snapshot["draws"] = DrawListJson(device.LastDrawList());
            trace.Write("snapshot", snapshot);
        }
        // Looked at in every frame so that a full disk ends a long run early instead of after the
        // last frame.
        if (!trace.Failure().empty()) return Fail(traceFile.CannotWrite(trace.Failure()));
        // The trace has what the device recorded; dropping it keeps long runs flat.
        device.ClearRecords();
        if (!monitor) continue;
        if (const auto broken = monitor->AfterFrame(device.RealTimeSinceStartup()))
            return CheckFailed(frame, device, *broken);
    }
    if (monitor) {
        // A last check once all frames are done, reported under the index of the final frame: 599
        // for a run of 600.
        if (const auto broken = monitor->Finish()) return CheckFailed(options.frames - 1, device, *broken);
    }
    trace.Write("summary", observer.Summary());
    if (!trace.Failure().empty()) return Fail(traceFile.CannotWrite(trace.Failure()));

    // When the trace itself goes to standard output this closing line would end up inside it, so
    // it is left out. With no trace the stream is null and the line is printed.
    if (traceFile.stream != stdout) {
        std::cout << "twintilt sim: " << options.frames << " frames, " << device.RealTimeSinceStartup()
                  << " s; state " << observer.Summary()["state"].get<std::string>() << "; last session "
                  << observer.LastSessionTime() << " s; scores " << observer.Summary()["scores"].dump()
                  << "\n";
    }
    return 0;
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<SimOptions> parsed = SimOptions::Parse(args, error);
    if (!parsed) return Fail(error + "\n" + SimOptions::Usage());
    const SimOptions& options = *parsed;
    // Answered before the data is looked for, so the help works where no game data is installed.
    if (options.help) {
        std::cout << SimOptions::Usage();
        return 0;
    }

    std::string looked;
    const auto dataDirectory = DataLocator::Find(options.dataDirectory, looked);
    if (!dataDirectory)
        return Fail("no game data found (looked in " + looked + "); give the folder with --data DIR");

    // Branches off before the script and trace are opened; Parse has already refused both together
    // with --runs.
    if (options.runs > 0) return RunSeeds(options, *dataDirectory);

    SimScript script;
    if (!options.scriptFile.empty()) {
        std::optional<SimScript> read = SimScript::Load(options.scriptFile, error);
        if (!read) return Fail(error);
        script = std::move(*read);
    }

    TraceFile traceFile;
    if (options.traceFile == "-") {
        traceFile.stream = stdout;
        traceFile.name = "standard output";
    } else if (!options.traceFile.empty()) {
        // Set before the file is opened because CannotWrite puts the name in front of its message.
        traceFile.name = options.traceFile;
        traceFile.stream = std::fopen(options.traceFile.c_str(), "w");
        if (traceFile.stream == nullptr) return Fail(traceFile.CannotWrite(std::strerror(errno)));
        traceFile.owned = true;
    }

    const int code =
        WithGame(options, options.seed, *dataDirectory,
                 [&](HeadlessDevice& device, Scene& scene, const GameSceneRefs& refs) {
                     // The script is moved out of the capture, which works because WithGame calls
                     // `play` at most once.
                     return PlayOneRun(options, std::move(script), traceFile, device, scene, refs);
                 });
    // Finish runs whatever the code is, so the trace is closed after a failed run too. Its own
    // failure is reported only when the run succeeded; otherwise the earlier error's code stands.
    if (const auto failure = traceFile.Finish(); failure && code == 0) return Fail(*failure);
    return code;
}

}  // namespace twintilt
