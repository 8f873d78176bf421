// The game in a browser page: the scene the window builds, driven one frame per browser frame.

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/PauseKey.h"
#include "app/SessionReplay.h"
#include "autopilot/Autopilot.h"
#include "backends/online/FetchHttpTransport.h"
#include "backends/online/OnlineGameServices.h"
#include "backends/online/TokenFile.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebDevice.h"
#include "backends/web/WebLeaderboard.h"
#include "backends/web/WebLeaderboardServices.h"
#include "backends/web/WebStorage.h"
#include "backends/web/WebStorageSettings.h"
#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "core/DailySeed.h"
#include "core/Enums.h"
#include "flow/GameManager.h"
#include "flow/TiltWarningManager.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "replay/DataFingerprint.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayKeeper.h"

namespace twintilt {

namespace {

constexpr std::uint64_t kSeed = 1;  // as the window's default
constexpr int kEscapeFinger = 90;
constexpr float kPilotFrameTime = 1.0f / 60.0f;  // the page's usual frame
// Where the page's files live: the data preloaded with the page, replays in memory.
const std::filesystem::path kDataDirectory = "/data";
const std::filesystem::path kReplayFolder = "/replays";

// clang-format off
EM_JS(void, PublishToPage, (int ready, const char* state, float roll, float sessionTime, int tiltWarning,
                            int hasMotion, int hasTouch, int wantsLandscape, int contextLost, double frame,
                            int shotsLeft, int shotsRight), {
    if (!window.twintiltPage) return;
    window.twintiltPage.publish({
        ready: ready !== 0, state: UTF8ToString(state), roll: roll, sessionTime: sessionTime,
        tiltWarning: tiltWarning !== 0, hasMotion: hasMotion !== 0, hasTouch: hasTouch !== 0,
        frame: frame, wantsLandscape: wantsLandscape !== 0, contextLost: contextLost !== 0,
        shotsLeft: shotsLeft, shotsRight: shotsRight
    });
});
// The page's address asks to start past the tutorial (?tutorial=done), as a returning player would.
EM_JS(int, PageSkipsTutorial, (), {
    return new URLSearchParams(location.search).get('tutorial') === 'done' ? 1 : 0;
});
// The page's address asks the game's autopilot to play (?autoplay=1): sessions, retried after game over.
EM_JS(int, PageAutoplays, (), {
    return new URLSearchParams(location.search).get('autoplay') === '1' ? 1 : 0;
});
// The page's origin names its token file: the page talks to the server that served it, only.
EM_JS(char*, PageOrigin, (), {
    return stringToNewUTF8(location.origin);
});
EM_JS(void, ShowFailure, (const char* message), {
    console.error('twintilt: ' + UTF8ToString(message));
    if (window.twintiltPage) window.twintiltPage.fail(UTF8ToString(message));
});
// clang-format on

// Problems with stored files or sound go to the console as warnings: the game plays on.
void PageWarning(const std::string& text) { std::cerr << "twintilt: warning: " << text << "\n"; }

std::string OriginText() {
    char* origin = PageOrigin();
    std::string text(origin);
    std::free(origin);
    return text;
}

// Everything one page's game holds, for as long as the page is open.
struct WebGame {
    // Settings and best times are files kept in the page's IndexedDB, read before main() runs.
    WebStorageSettings settings{WebStorage::SettingsFile(), PageWarning, WebStorage::Persist};
    WebLeaderboard board{PageWarning, WebStorage::Persist};
    WebLeaderboardServices services{board, false};
    // Against the server that served the page, when it is the game's: sessions on its runs are
    // submitted, and every time stays on the page's own board too.
    FetchHttpTransport transport;
    ReplayKeeper::Run replayRun{Replay::ThisBuild(), 0, false};
    OnlineGameServices online{
        services,
        transport,
        TokenFile(TokenFile::For("/persist", OriginText()), WebStorage::Persist),
        [this](std::int64_t score) { return LatestSessionReplay(recording, replayRun, score); },
        PageWarning,
        [] { return DailyDate(std::chrono::system_clock::now()); }};
    WebAudio sound{[](std::string_view text) { PageWarning(std::string(text)); }};
    WebDevice device{settings, online, &sound};
    RecordingDevice recording{device};
    Engine engine{recording, kSeed};
    AssetLibrary assets;
    Scene scene{engine};
    GameSceneRefs refs;
    std::optional<GameFrame> frame;
    std::optional<ReplayKeeper> keeper;
    std::optional<Autopilot> pilot;
    std::string lastReplay;  // the file of the last finished session's replay, or empty
    bool ready = false;      // the main menu has been usable
    // Shots fired by each shooter since the page opened: what the page's tests see of a touch.
    int shotsLeft = 0;
    int shotsRight = 0;

    [[nodiscard]] bool Start(std::string& error);
    void StartSound();
    void PlayerOne_OnShot(Object* /*sender*/, const ShootingEventArgs* /*args*/) { ++shotsLeft; }
    void PlayerTwo_OnShot(Object* /*sender*/, const ShootingEventArgs* /*args*/) { ++shotsRight; }
};

bool WebGame::Start(std::string& error) {
    online.SetServerOptional(true);
    if (!device.Open(error)) return false;
    (void)board.Open(WebStorage::BestTimesFile());
    if (PageSkipsTutorial() != 0) settings.Set("tutorialDone", 1);
    try {
        // A phone or tablet reads the phone's signs; a desktop browser plays with keys and wheel.
        const bool phone = device.HasTouch() || device.HasMotion();
        GameSceneOptions options;
        options.controls = DeviceControls{phone, phone};
        refs = BuildGameScene(scene, assets, kDataDirectory, options);
    } catch (const ContentError& bad) {
        error = std::string("bad game data: ") + bad.what();
        return false;
    }
    if (refs.playerOne != nullptr) refs.playerOne->OnShot.Subscribe<&WebGame::PlayerOne_OnShot>(this);
    if (refs.playerTwo != nullptr) refs.playerTwo->OnShot.Subscribe<&WebGame::PlayerTwo_OnShot>(this);
    frame.emplace(scene, refs);
    if (PageAutoplays() != 0) pilot.emplace(refs, device, kPilotFrameTime);

    const std::optional<std::uint64_t> fingerprint = DataFingerprint(kDataDirectory, error);
    if (!fingerprint) {
        device.WriteLog(LogLevel::Warning, error + "; replays are not kept this run");
        return true;
    }
    replayRun.dataFingerprint = *fingerprint;
    keeper.emplace(
        recording, replayRun, kReplayFolder,
        [this](const std::string& warning) { device.WriteLog(LogLevel::Warning, warning); },
        [this](const std::filesystem::path& replay) { lastReplay = replay.string(); });
    // Every session's replay is kept, stored with a best time or not, for the page to read.
    services.SetReportHook(
        [this](std::int64_t score, bool) { keeper->Answered(true, keeper->KeepSession(score)); });
    return true;
}

void WebGame::StartSound() {
    if (sound.Audio().Open()) {
        sound.Audio().Load(assets.SoundGroups(),
                           std::vector<AudioClip>(assets.MusicClips().begin(), assets.MusicClips().end()));
    }
}

void PublishState(WebGame& game) {
    const GameManager& flow = *game.refs.gameManager;
    if (!game.ready && flow.state == GameState_t::MainMenu) {
        const NamedButton* start = game.refs.Button("start");
        game.ready = start != nullptr && start->IsLive();
    }
    const bool tiltWarning =
        game.refs.tiltWarningManager != nullptr && game.refs.tiltWarningManager->isActive;
    const float roll = game.refs.gyro != nullptr ? game.refs.gyro->eulerAngles.z : 0.0f;
    PublishToPage(game.ready, ToString(flow.state), roll, flow.sessionTime, tiltWarning,
                  game.device.HasMotion(), game.device.HasTouch(), game.device.WantsLandscape(),
                  game.device.ContextLost(), static_cast<double>(game.device.FramesRendered()),
                  game.shotsLeft, game.shotsRight);
}

// One browser frame of the game.
void StepFrame(WebGame& game) {
    // The first frame draws the splash, the largest picture there is, and nothing else: the
    // sound effects are made in the second, and music is rendered from the third on, so that the
    // splash shows soon and never holds its memory beside the music's.
    const long drawn = game.device.FramesRendered();
    if (drawn == 1) game.StartSound();
    if (drawn > 1) game.sound.Audio().RenderMusicSlice();
    if (game.pilot) game.pilot->BeforeFrame();
    game.frame->Run();
    if (game.engine.input.GetKeyDown(KeyCode::Escape)) {
        if (const std::optional<Vector2> at = PauseOrBackPoint(game.refs)) {
            game.device.QueueTouch({kEscapeFinger, TouchPhase::Began, *at});
            game.device.QueueTouch({kEscapeFinger, TouchPhase::Ended, *at});
        }
    }
    PublishState(game);
}

void OnBrowserFrame(void* game) { StepFrame(*static_cast<WebGame*>(game)); }

WebGame* theGame = nullptr;  // the page's one game, never torn down

}  // namespace

}  // namespace twintilt

// The file of the last finished session's replay, or "" before one finished (the page reads it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* twintilt_last_replay() {
    return twintilt::theGame != nullptr ? twintilt::theGame->lastReplay.c_str() : "";
}

int main() {
    auto game = std::make_unique<twintilt::WebGame>();
    std::string error;
    if (!game->Start(error)) {
        twintilt::ShowFailure(error.c_str());
        return 1;
    }
    twintilt::theGame = game.release();
    emscripten_set_main_loop_arg(&twintilt::OnBrowserFrame, twintilt::theGame, 0, false);
    return 0;
}
