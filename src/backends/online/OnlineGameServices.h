#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/online/HttpTransport.h"
#include "backends/online/ServerAnswers.h"
#include "backends/online/TokenFile.h"
#include "platform/GameServicesBackend.h"
#include "platform/LeaderboardView.h"

namespace twintilt {

// The game services of a game played against a server: every time goes to the local board the
// caller owns (so it is kept offline too), and a session played on a run the server handed out
// is submitted with its replay. Sign-in succeeds once the server has a player for the stored token
// (or a new one) and has handed out the first run; a server that cannot be reached fails it, and
// the times of that run stay local. The daily board is the leaderboard id "daily". The screen
// shows the all-time board, the day's board and the local one in turn, one per touch.
class OnlineGameServices : public GameServicesBackend {
public:
    static constexpr int kRowsShown = 10;
    // Submissions still being re-run are asked about every this many frames.
    static constexpr int kPollFrames = 30;
    static constexpr const char* kDailyBoard = "daily";

    // The session being reported: its seed and its replay file's bytes.
    struct PlayedSession {
        std::uint64_t seed = 0;
        std::string replay;
    };
    using SessionSource = std::function<std::optional<PlayedSession>(std::int64_t score)>;
    using WarningSink = std::function<void(const std::string&)>;

    // `localBoard`, `server` and the caller's sinks outlive this object. `today` names the UTC day
    // whose board is shown before a daily run was handed out.
    OnlineGameServices(GameServicesBackend& localBoard, HttpTransport& server, TokenFile tokenStore,
                       SessionSource lastSession, WarningSink warn, std::function<std::string()> today);

    void Activate() override;
    void SignIn(std::function<void(bool success)> answer) override;
    // Succeeds when the server accepted the submission (202), or, for a session played without a
    // run, when the local board stored it.
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> answer) override;
    void ShowLeaderboard() override;
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view leaderboardId) override;
    [[nodiscard]] const LeaderboardView* OpenLeaderboard() const override;
    // The next board, or none after the last.
    void CloseLeaderboard() override;
    void AfterFrame() override;
    // Asking for the daily run's seed fetches a daily run when there is none yet.
    std::optional<std::uint64_t> RunSeed(bool daily) override;
    [[nodiscard]] bool KeepsScoresSignedOut() const override { return true; }

    // The browser's page may come from a plain file server, or from none (played offline): there the
    // origin is asked first whether it has the game services (the header kServicesHeader on its
    // page), and one that has none, or cannot be reached, leaves the local player signed in.
    void SetServerOptional(bool optional) { serverOptional = optional; }
    static constexpr const char* kServicesHeader = "x-twintilt-game-services";

    [[nodiscard]] bool SignedIn() const { return online; }
    // Requests are out or a submission is being re-run still.
    [[nodiscard]] bool Busy() const;

private:
    using Run = ServerAnswers::Run;
    struct Submission {
        std::int64_t id = 0;
        std::int64_t score = 0;
        bool daily = false;
        std::string status = "verifying";
    };
    enum Board { kAllTime, kToday, kBoards };

    void Request(HttpRequest request, HttpTransport::Done done);
    void Enter(bool storedToken, std::function<void(bool)> answer);
    void SignInFailed(const std::function<void(bool)>& answer);
    void SignInToServer(std::function<void(bool)> answer);
    void CreatePlayer(std::function<void(bool)> answer);
    void FetchRun(bool daily, std::function<void(bool accepted, int status)> done = {});
    void Submit(const Run& run, PlayedSession session, std::int64_t score, bool daily,
                std::function<void(bool)> answer);
    void PollSubmissions();
    void FetchBoards();
    void FillBoard(Board board);
    [[nodiscard]] std::string BoardQuery(Board board) const;

    GameServicesBackend* local;
    HttpTransport* http;
    TokenFile tokenFile;
    SessionSource session;
    WarningSink warning;
    std::function<std::string()> day;

    std::string token;
    bool online = false;
    bool serverOptional = false;
    bool localOnly = false;  // signed in without the server, as serverOptional allows
    int requestsOut = 0;
    std::array<std::optional<Run>, 2> runs;  // [0] ordinary, [1] daily
    std::array<bool, 2> fetchingRun{};
    std::vector<Submission> submissions;
    int framesToPoll = kPollFrames;

    // The screen's boards: the server's two, then the local one.
    struct Fetched {
        std::optional<std::vector<ServerAnswers::Entry>> top;
        std::optional<ServerAnswers::Around> around;
        bool failed = false;
    };
    std::array<LeaderboardView, kBoards> views;
    std::array<Fetched, kBoards> fetched;
    LeaderboardView localView;
    int shownBoard = -1;  // kAllTime, kToday, kBoards for the local board; -1 when closed
    int revisions = 0;
};

}  // namespace twintilt
