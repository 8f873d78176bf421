/*
 * Parses the window command's options and runs the game in a desktop window until the player quits
 * or the frame limit is reached. RunWindow first settles what can fail without a window (options,
 * data folder, script), then builds up in layers: settings and leaderboard, the optional online
 * client, the SDL device, the recording around it, the engine on that, and the scene. Later
 * objects hold references to earlier ones, so the order of the locals is also their order of
 * destruction in reverse. Missing settings, leaderboard or replay support only gives a warning,
 * while bad input or an unopened window ends the run.
 */
#include "app/WindowCommand.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/DataLocator.h"
#include "app/DesktopPaths.h"
#include "app/ErrorQuote.h"
#include "app/OnlineClient.h"
#include "app/PauseKey.h"
#include "app/ScriptPlayer.h"
#include "app/SettingsReport.h"
#include "app/SimScript.h"
#include "backends/online/ServerOrigin.h"
#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlDevice.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "buildinfo/BuildInfo.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/OwnerFolders.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "replay/DataFingerprint.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayKeeper.h"
#include "replay/ReplayVerifier.h"

namespace twintilt {

namespace {

// Exit codes. This one is also returned after a complete run in which a screenshot could not be
// written.
constexpr int kNoWindow = 1;
constexpr int kBadInput = 2;
constexpr float kScriptFrameTime = 1.0f / 60.0f;
constexpr int kEscapeFinger = 90;
// How long closing the game waits for a leaderboard another program holds locked.
constexpr std::chrono::seconds kExitPatience{5};

// Accepts the text only if all of it is the number: for "12x" from_chars stops at the x, so ptr is
// not the end and the result is false. An out-of-range number fails too and leaves `out` as it
// was.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is no number. The sizes may already be written when the range check fails, so a caller must not
// use them after false.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= 160 &&
           height >= 120 && width <= 16384 && height <= 16384;
}

bool ParseScreenshot(const std::string& text, WindowOptions::Screenshot& out) {
    // The first colon ends the frame number, so the file name may hold more of them: "120:a:b.png"
    // is frame 120 and file "a:b.png". An empty name is refused.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return ParseNumber(text.substr(0, colon), out.frame) && out.frame >= 0;
}

// Returns the exit code so that callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "twintilt: " << message << "\n";
    return kBadInput;
}

// Escape (and a gamepad's start button) works the pause button, or the pause screen's back button,
// with a tap where a finger would go.
void PressPauseOrBack(const GameSceneRefs& refs, SdlDevice& device) {
    const std::optional<Vector2> at = PauseOrBackPoint(refs);
    if (!at) return;
    device.QueueTouch({kEscapeFinger, TouchPhase::Began, *at});
    device.QueueTouch({kEscapeFinger, TouchPhase::Ended, *at});
}

}  // namespace

// Shown for --help and after a bad argument. It is separate from Parse, so a new option has to be
// added in both places.
const char* WindowOptions::Usage() {
    return "usage: twintilt [--fullscreen] [--window WxH] [--seed N] [--settings FILE] [--data DIR] "
           "[--offline] [--server URL]\n"
           "                [--screenshot FRAME:FILE.png]... [--script FILE] [--quit-after N] [--help] "
           "[--version]\n"
           "  --fullscreen             fill the screen (otherwise a 1280x720 resizable window)\n"
           "  --window WxH             the window's size in pixels\n"
           "  --seed N                 the random seed\n"
           "  --settings FILE          the stored options (default: $XDG_CONFIG_HOME/twintilt/settings)\n"
           "  --data DIR               the game's data folder\n"
           "  --offline                play without the leaderboard (sign-in fails)\n"
           "  --server URL             play against the online server at URL (http://127.0.0.1:8080)\n"
           "  --screenshot FRAME:FILE  write frame FRAME (from 0) as a PNG file; may be repeated\n"
           "  --script FILE            drive the window with a `twintilt sim` script (fixed 1/60 s frames)\n"
           "  --quit-after N           close the window after N frames\n"
           "Controls: mouse or touch to shoot, A/D, the mouse wheel or a gamepad's stick to roll,\n"
           "gamepad shoulders to shoot, Escape or start to pause.\n"
           "Without a display, run the game headless with `twintilt sim` (see `twintilt sim --help`).\n";
}

// Reads the arguments from left to right and stops at the first bad one. A repeated option
// replaces its earlier value, except --screenshot, which adds to a list.
std::optional<WindowOptions> WindowOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (flag == "--version") {
            options.version = true;
            continue;
        }
        if (flag == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (flag == "--offline") {
            options.offline = true;
            continue;
        }
        // An option with a value must be in this table and in the chain of branches below. One
        // that is only in the table would be accepted and its value dropped.
        static const char* const kWithValue[] = {"--window",     "--seed",   "--settings",   "--data",
                                                 "--screenshot", "--script", "--quit-after", "--server"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), flag) == std::end(kWithValue)) {
            error = "unknown option " + QuoteForError(flag);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Moves past the value so the loop does not read it as an option. Whatever follows is
        // taken, so "--seed --offline" complains that "--offline" is no whole number.
        const std::string& value = args[++i];
        // Returns nullopt, so a branch can set the error and leave Parse in one statement.
        auto bad = [&](const char* expected) {
            error = flag + ": expected " + expected + ", got " + QuoteForError(value);
            return std::nullopt;
        };
        if (flag == "--window") {
            if (!ParseSize(value, options.width, options.height))
                return bad("WIDTHxHEIGHT in pixels (at least 160x120)");
        } else if (flag == "--seed") {
            if (!ParseNumber(value, options.seed)) return bad("a whole number");
        } else if (flag == "--settings") {
            options.settingsFile = value;
        } else if (flag == "--data") {
            options.dataDirectory = value;
        } else if (flag == "--screenshot") {
            Screenshot shot;
            if (!ParseScreenshot(value, shot)) return bad("FRAME:FILE.png with a frame number from 0");
            options.screenshots.push_back(std::move(shot));
        } else if (flag == "--script") {
            options.scriptFile = value;
        } else if (flag == "--server") {
            // Takes `error` itself, so a bad address gets its message from there and not from
            // bad().
            const std::optional<ServerOrigin> origin = ServerOrigin::Parse(value, error);
            if (!origin) return std::nullopt;
            options.server = origin->Text();
        } else if (flag == "--quit-after") {
            if (!ParseNumber(value, options.quitAfter) || options.quitAfter < 1)
                return bad("a number of frames from 1");
        }
    }
    // Checked after the loop, like the screenshots below, so the order of the options makes no
    // difference.
    if (options.offline && !options.server.empty()) {
        error = "--offline and --server cannot be used together";
        return std::nullopt;
    }
    if (options.quitAfter > 0) {
        for (const Screenshot& shot : options.screenshots) {
            // Frames count from 0, so --quit-after 100 runs frames 0 to 99: a screenshot of frame
            // 99 is fine, one of frame 100 would never be written.
            if (shot.frame >= options.quitAfter) {
                error = "--screenshot " + std::to_string(shot.frame) + ":" + shot.file +
                        " is never reached with --quit-after " + std::to_string(options.quitAfter);
                return std::nullopt;
            }
        }
    }
    return options;
}

int RunWindow(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<WindowOptions> parsed = WindowOptions::Parse(args, error);
    if (!parsed) return Fail(error + "\n" + WindowOptions::Usage());
    const WindowOptions& options = *parsed;
    // Answered before data, settings or a display are looked for, so both work without them;
    // --help wins when both are given.
    if (options.help) {
        std::cout << WindowOptions::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << build::kName << " " << build::kVersion << "\n";
        return 0;
    }
    std::string looked;
    const auto dataDirectory = DataLocator::Find(options.dataDirectory, looked);
    if (!dataDirectory)
        return Fail("no game data found (looked in " + looked + "); give the folder with --data DIR");
    // Loaded before the window opens, so a bad line is reported without a window flashing up.
    std::optional<SimScript> script;
    if (!options.scriptFile.empty()) {
        script = SimScript::Load(options.scriptFile, error);
        if (!script) return Fail(error);
    }

    const auto warn = [](const std::string& text) { std::cerr << "twintilt: warning: " << text << "\n"; };
    std::string why;
    std::unique_ptr<SettingsStore> settings;
    // A file named on the command line comes first, then the desktop's usual place. With neither,
    // the options live in memory and are gone at exit.
    if (!options.settingsFile.empty()) {
        settings = SettingsReport::Open(options.settingsFile, warn);
    } else if (const auto file = DesktopPaths::SettingsFile(why)) {
        settings = SettingsReport::Open(*file, warn);
    } else {
        warn(why + "; settings are kept for this run only");
        settings = std::make_unique<MemorySettingsStore>();
    }
    SqliteLeaderboard leaderboard(warn);
    const auto database = DesktopPaths::LeaderboardFile(why);
    // Either failure leaves its reason in `why` and the leaderboard unopened; the game still runs.
    if (!database || !CreateOwnerFoldersFor(*database, why)) {
        warn(why + "; scores are not kept this run");
    } else {
        (void)leaderboard.Open(*database);
    }
    LocalGameServices services(leaderboard, options.offline, warn);
    services.SetSeed(options.seed);
    // Against a server every time still goes to the local board; sessions played on the server's
    // runs are submitted too. The token is kept beside the settings.
    std::optional<OnlineClient> online;
    if (!options.server.empty()) {
        std::string fingerprintError;
        const auto fingerprint = DataFingerprint(*dataDirectory, fingerprintError);
        // Fatal here, since the online client is set up with the fingerprint. Further down the
        // same failure only costs the local replays.
        if (!fingerprint) return Fail(fingerprintError);
        std::optional<std::filesystem::path> tokenFolder;
        if (!options.settingsFile.empty()) {
            // Made absolute first, because a bare name such as "my.cfg" has an empty parent path;
            // this way it gives the current folder.
            tokenFolder = std::filesystem::absolute(options.settingsFile).parent_path();
        } else if (const auto file = DesktopPaths::SettingsFile(why)) {
            tokenFolder = file->parent_path();
        } else {
            warn(why + "; the server's token is kept for this run only");
        }
        online.emplace(
            OnlineClient::Setup{
                options.server, tokenFolder, {Replay::ThisBuild(), *fingerprint, false}, false},
            services, warn);
    }
    // The online services are built on the local ones, so only one of the two goes to the device.
    // The cast gives both sides of the choice the same type.
    GameServicesBackend& backend = online ? static_cast<GameServicesBackend&>(online->Services()) : services;

    SdlAudio audio([](std::string_view warning) { std::cerr << "twintilt: warning: " << warning << "\n"; });
    SdlDevice device(*settings, backend, &audio);
    WindowSettings window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    if (!device.Open(window, error)) {
        std::cerr << "twintilt: cannot open the game's window: " << error << ".\n"
                  << "To run the game without a display, use `twintilt sim` (see `twintilt sim --help`).\n";
        return kNoWindow;
    }
    audio.Open();
    // Scheduled before the loop starts, so that even frame 0 can be taken.
    for (const WindowOptions::Screenshot& shot : options.screenshots)
        device.ScheduleScreenshot(shot.frame, shot.file);

    // The engine runs on this wrapper and not on the SDL device directly, because the online
    // client and the replay keeper take their replays from it.
    RecordingDevice recording(device);
    if (online) online->RecordFrom(recording);
    Engine engine(recording, options.seed);
    device.FollowVSyncOf(engine.time);
    AssetLibrary assets;
    Scene scene(engine);
    GameSceneRefs refs;
    try {
        // The desktop rolls by keys, wheel or stick, whatever screen it has.
        GameSceneOptions sceneOptions;
        sceneOptions.controls = DeviceControls{SdlDevice::HasTouchScreen(), false};
        refs = BuildGameScene(scene, assets, *dataDirectory, sceneOptions);
    } catch (const ContentError& bad) {
        return Fail(std::string("bad game data: ") + bad.what());
    }
    // Has to follow BuildGameScene, which is given the asset library to build the scene from.
    audio.Load(assets.SoundGroups(),
               std::vector<AudioClip>(assets.MusicClips().begin(), assets.MusicClips().end()));
    GameFrame gameFrame(scene, refs);

    // Each session that reaches the leaderboard keeps its replay beside it, checked in the background.
    std::optional<ReplayVerifier> verifier;
    // Declared after the verifier because its callback holds a reference to it: locals go in
    // reverse order, so the keeper goes first.
    std::optional<ReplayKeeper> keeper;
    if (const auto fingerprint = DataFingerprint(*dataDirectory, error); !fingerprint) {
        warn(error + "; replays are not kept this run");
    } else if (database) {
        // Needs the leaderboard's path, as the replays folder lies beside that file; without one,
        // neither object is made and no hooks are set.
        verifier.emplace(*dataDirectory, *database, warn);
        keeper.emplace(recording, ReplayKeeper::Run{Replay::ThisBuild(), *fingerprint, options.offline},
                       database->parent_path() / "replays", warn,
                       [&verifier](const std::filesystem::path& replay) { verifier->Verify(replay); });
        // The first hook has the keeper keep the session's replay, the second tells it whether the
        // score was stored. Both refer to the local `keeper`, so reports must be finished before
        // this function returns.
        services.SetReportHooks(
            {[&keeper](std::int64_t score) { return keeper->KeepSession(score); },
             [&keeper](bool stored, const std::string& replay) { keeper->Answered(stored, replay); }});
    }

    std::optional<ScriptPlayer> player;
    if (script) {
        // Looks the button up on each call, so a press goes to where the button is at that moment.
        // An unknown name gives nothing.
        player.emplace(std::move(*script), [&refs](const std::string& name) -> std::optional<Vector2> {
            const NamedButton* button = refs.Button(name);
            if (button == nullptr) return std::nullopt;
            return button->ScreenPoint();
        });
        // Possible only now that the scene exists; it stops the run before the first frame instead
        // of in the middle of the script.
        if (const auto unknown = player->FirstUnknownButton()) {
            return Fail(options.scriptFile + ": no button named " + QuoteForError(*unknown));
        }
    }
    // A negative quitAfter means no limit; with 3 the loop runs frames 0, 1 and 2.
    for (long frame = 0; !device.QuitRequested() && (options.quitAfter < 0 || frame < options.quitAfter);
         ++frame) {
        // The script's last frame still has the fixed length. With a last step at frame 120,
        // frames 0 to 120 take 1/60 s each, and from 121 the window runs on real time and stays
        // open.
        const bool scripted = player && frame <= player->LastFrame();
        device.SetFixedFrameTime(scripted ? std::optional<float>(kScriptFrameTime) : std::nullopt);
        // Comes before Run so that the step's input is already waiting when its frame is played.
        if (player) player->Apply(frame, device);
        gameFrame.Run();
        // Read after Run, when the engine has this frame's keys. The tap it queues can therefore
        // only act in a later frame.
        if (engine.input.GetKeyDown(KeyCode::Escape)) PressPauseOrBack(refs, device);
        if (verifier) verifier->Reap();
    }
    // Done while the keeper and verifier still exist, because a late report calls the hooks that
    // use them.
    services.FinishPendingReports(kExitPatience);
    engine.settings.Save();
    audio.Close();
    // The service is set through a static call and would outlast this function's objects, so it is
    // cleared before they go.
    Vibration::SetService(nullptr);
    // A screenshot that could not be written fails the run, so a calling script can notice it.
    return device.FailedScreenshots() > 0 ? kNoWindow : 0;
}

}  // namespace twintilt
