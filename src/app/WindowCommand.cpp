#include "app/WindowCommand.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "BuildInfo.h"
#include "app/DemoScene.h"
#include "app/SimScript.h"
#include "backends/headless/HeadlessGameServices.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlDevice.h"
#include "flow/Vibration.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FileSettingsStore.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace twintilt {

namespace {

constexpr int kNoWindow = 1;
constexpr int kBadInput = 2;
constexpr float kScriptFrameTime = 1.0f / 60.0f;

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= 160 &&
           height >= 120 && width <= 16384 && height <= 16384;
}

bool ParseScreenshot(const std::string& text, WindowOptions::Screenshot& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return ParseNumber(text.substr(0, colon), out.frame) && out.frame >= 0;
}

int Fail(const std::string& message) {
    std::cerr << "twintilt: " << message << "\n";
    return kBadInput;
}

std::filesystem::path DefaultSettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder;
    if (config && *config) {
        folder = std::filesystem::path(config) / "twintilt";
    } else if (home && *home) {
        folder = std::filesystem::path(home) / ".config" / "twintilt";
    } else {
        return "twintilt-settings.txt";
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / "settings.txt";
}

std::optional<SimScript> ReadScript(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return SimScript::Parse(text.str(), file, error);
}

// Screen pixels of a named object's centre, through the first camera that draws its layer.
std::optional<Vector2> LocateButton(const Scene& scene, const std::string& name) {
    const GameObject* object = scene.Find(name);
    if (!object) return std::nullopt;
    for (const Camera* camera : scene.Cameras()) {
        if (camera->Draws(object->layer())) return camera->WorldToScreenPoint(object->transform().position()).XY();
    }
    return std::nullopt;
}

// Feeds the `sim` script format into the window, frame by frame: a tap (and a press, a tap at a
// named object) begins in its frame and ends in the next.
class WindowScript {
public:
    explicit WindowScript(SimScript script) : steps(std::move(script.steps)) {}

    [[nodiscard]] long LastFrame() const { return steps.empty() ? -1 : steps.back().frame; }

    void Apply(long frame, const Scene& scene, SdlDevice& device) {
        for (const Touch& tap : tapsToEnd) device.QueueTouch({tap.fingerId, TouchPhase::Ended, tap.position});
        tapsToEnd.clear();
        while (next < steps.size() && steps[next].frame <= frame) {
            const ScriptAction& action = steps[next++].action;
            if (const auto* touch = std::get_if<ScriptTouch>(&action)) {
                device.QueueTouch({touch->id, touch->phase, {touch->x, touch->y}});
            } else if (const auto* tap = std::get_if<ScriptTap>(&action)) {
                Tap({tap->x, tap->y}, device);
            } else if (const auto* press = std::get_if<ScriptPress>(&action)) {
                if (const auto at = LocateButton(scene, press->button)) Tap(*at, device);
            } else if (const auto* gravity = std::get_if<ScriptGravity>(&action)) {
                device.SetGravity(gravity->value);
            } else if (const auto* key = std::get_if<ScriptKey>(&action)) {
                device.SetKey(key->key, key->down);
            } else if (const auto* focus = std::get_if<ScriptFocus>(&action)) {
                device.QueueFocusChange(focus->hasFocus);
            }
        }
    }

private:
    void Tap(Vector2 position, SdlDevice& device) {
        // Taps use their own finger ids so they never collide with scripted touches.
        const Touch touch{nextTapFinger++, TouchPhase::Began, position};
        device.QueueTouch(touch);
        tapsToEnd.push_back(touch);
    }

    std::vector<ScriptStep> steps;
    std::size_t next = 0;
    std::vector<Touch> tapsToEnd;
    int nextTapFinger = 100;
};

}  // namespace

const char* WindowOptions::Usage() {
    return "usage: twintilt [--fullscreen] [--window WxH] [--seed N] [--settings FILE] [--data DIR] [--offline]\n"
           "                [--screenshot FRAME:FILE.png]... [--script FILE] [--quit-after N] [--help] [--version]\n"
           "  --fullscreen             fill the screen (otherwise a 1280x720 resizable window)\n"
           "  --window WxH             the window's size in pixels\n"
           "  --seed N                 the random seed\n"
           "  --settings FILE          the stored options (default: ~/.config/twintilt/settings.txt)\n"
           "  --data DIR               the game's data folder\n"
           "  --offline                play without the leaderboard (sign-in fails)\n"
           "  --screenshot FRAME:FILE  write frame FRAME (from 0) as a PNG file; may be repeated\n"
           "  --script FILE            drive the window with a `twintilt sim` script (fixed 1/60 s frames)\n"
           "  --quit-after N           close the window after N frames\n"
           "Controls: mouse or touch to shoot, A/D, the mouse wheel or a gamepad's stick to roll,\n"
           "gamepad shoulders to shoot, Escape or start to pause.\n"
           "Without a display, run the game headless with `twintilt sim` (see `twintilt sim --help`).\n";
}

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
        static const char* const kWithValue[] = {"--window", "--seed", "--settings", "--data", "--screenshot", "--script",
                                                 "--quit-after"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), flag) == std::end(kWithValue)) {
            error = "unknown option \"" + flag + "\"";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        auto bad = [&](const char* expected) {
            error = flag + ": expected " + expected + ", got \"" + value + "\"";
            return std::nullopt;
        };
        if (flag == "--window") {
            if (!ParseSize(value, options.width, options.height)) return bad("WIDTHxHEIGHT in pixels (at least 160x120)");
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
        } else if (flag == "--quit-after") {
            if (!ParseNumber(value, options.quitAfter) || options.quitAfter < 1) return bad("a number of frames from 1");
        }
    }
    if (options.quitAfter > 0) {
        for (const Screenshot& shot : options.screenshots) {
            if (shot.frame >= options.quitAfter) {
                error = "--screenshot " + std::to_string(shot.frame) + ":" + shot.file + " is never reached with --quit-after " +
                        std::to_string(options.quitAfter);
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
    if (options.help) {
        std::cout << WindowOptions::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << build::kName << " " << build::kVersion << "\n";
        return 0;
    }
    std::optional<WindowScript> script;
    if (!options.scriptFile.empty()) {
        std::optional<SimScript> read = ReadScript(options.scriptFile, error);
        if (!read) return Fail(error);
        script.emplace(std::move(*read));
    }

    FileSettingsStore settings(options.settingsFile.empty() ? DefaultSettingsFile() : std::filesystem::path(options.settingsFile),
                               [](const std::string& warning) { std::cerr << "twintilt: warning: " << warning << "\n"; });
    HeadlessGameServices services;
    services.signInAnswer = options.offline ? HeadlessGameServices::Answer::Failure : HeadlessGameServices::Answer::Success;
    SdlAudio audio([](std::string_view warning) { std::cerr << "twintilt: warning: " << warning << "\n"; });
    SdlDevice device(settings, services, &audio);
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
    for (const WindowOptions::Screenshot& shot : options.screenshots) device.ScheduleScreenshot(shot.frame, shot.file);

    Engine engine(device, options.seed);
    device.FollowVSyncOf(engine.time);
    Scene scene(engine);
    // The scene the window plays.
    DemoScene demo;
    demo.Build(scene);

    for (long frame = 0; !device.QuitRequested() && (options.quitAfter < 0 || frame < options.quitAfter); ++frame) {
        const bool scripted = script && frame <= script->LastFrame();
        device.SetFixedFrameTime(scripted ? std::optional<float>(kScriptFrameTime) : std::nullopt);
        if (script) script->Apply(frame, scene, device);
        services.Tick();
        scene.RunFrame();
    }
    engine.settings.Save();
    audio.Close();
    Vibration::SetService(nullptr);
    return device.FailedScreenshots() > 0 ? kNoWindow : 0;
}

}  // namespace twintilt
