/*
 * Connects the game to its score server while the local board goes on keeping the times. Sign-in
 * goes through the local board, then a stored or new token, then a first run, and only that run's
 * arrival sets online. A reported session whose seed matches the held run is submitted with its
 * replay, and AfterFrame later asks how the re-run went. The leaderboard screen is built from
 * separate answers that may come in any order, each of which rebuilds its board. Answers are
 * delivered through the transport's Poll, so AfterFrame has to be called for anything here to
 * progress.
 */
#include "backends/online/OnlineGameServices.h"

#include <algorithm>
#include <utility>

#include "platform/ScoreText.h"

namespace twintilt {

namespace {

constexpr int kCreated = 201;
constexpr int kAccepted = 202;
constexpr int kOk = 200;
constexpr int kUnauthorized = 401;
constexpr std::size_t kLongestName = 16;

std::size_t Slot(bool daily) { return daily ? 1 : 0; }

// A name from the server is shown only in the characters a name may hold.
std::string ShownName(const ServerAnswers::Entry& entry) {
    if (entry.name.empty()) return "PLAYER " + std::to_string(entry.playerId);
    std::string shown;
    // Cut and checked byte by byte, so a two-byte UTF-8 letter comes out as two question marks.
    for (const char c : entry.name.substr(0, kLongestName)) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == ' ' || c == '-' || c == '_' || c == '.';
        shown += allowed ? c : '?';
    }
    return shown;
}

// Ranks outside 1 to 999999 become 0, the rank FillBoard also gives a time still being verified.
int ShownRank(std::int64_t rank) { return rank > 0 && rank < 1000000 ? static_cast<int>(rank) : 0; }

// The day alone: a row with a name has no room for the time of day.
std::string ShownDate(const std::string& iso) { return LeaderboardView::FormatDate(iso).substr(0, 10); }

}  // namespace

OnlineGameServices::OnlineGameServices(GameServicesBackend& localBoard, HttpTransport& server,
                                       TokenFile tokenStore, SessionSource lastSession, WarningSink warn,
                                       std::function<std::string()> today)
    : local(&localBoard),
      http(&server),
      tokenFile(std::move(tokenStore)),
      session(std::move(lastSession)),
      warning(std::move(warn)),
      day(std::move(today)) {}

void OnlineGameServices::Activate() { local->Activate(); }

void OnlineGameServices::Request(HttpRequest request, HttpTransport::Done done) {
    // The token is read at the moment of sending, so whoever changes it must do so before calling
    // Request.
    request.token = token;
    ++requestsOut;
    http->Send(std::move(request), [this, done = std::move(done)](HttpResponse response) {
        // Counted down before the callback, which may send a follow-up request that counts itself.
        --requestsOut;
        done(std::move(response));
    });
}

bool OnlineGameServices::Busy() const {
    // Any status other than "verifying" counts as settled here.
    return requestsOut > 0 || std::any_of(submissions.begin(), submissions.end(),
                                          [](const Submission& s) { return s.status == "verifying"; });
}

void OnlineGameServices::SignIn(std::function<void(bool success)> answer) {
    local->SignIn([this, answer = std::move(answer)](bool localSignedIn) mutable {
        if (!localSignedIn) {
            if (answer) answer(false);
            return;
        }
        if (!serverOptional) return SignInToServer(std::move(answer));
        // Asking a plain file server for a player would only fill the page's console with errors.
        Request({"GET", "/", "", "", ""}, [this, answer = std::move(answer)](HttpResponse response) mutable {
            if (response.status == kOk && response.Header(kServicesHeader))
                return SignInToServer(std::move(answer));
            SignInFailed(answer);
        });
    });
}

void OnlineGameServices::SignInToServer(std::function<void(bool)> answer) {
    const std::optional<std::string> stored = tokenFile.Load();
    if (!stored) return CreatePlayer(std::move(answer));
    // Set before Enter, whose run request carries it.
    token = *stored;
    Enter(true, std::move(answer));
}

// The first run proves the token: a server that no longer knows it gets a new player.
void OnlineGameServices::Enter(bool storedToken, std::function<void(bool)> answer) {
    FetchRun(false, [this, storedToken, answer = std::move(answer)](bool accepted, int status) mutable {
        if (accepted) {
            online = true;
            if (answer) answer(true);
            return;
        }
        // Only a stored token leads to a new player. A fresh one that is turned away ends in
        // SignInFailed, so the two methods cannot call each other for ever.
        if (storedToken && status == kUnauthorized) return CreatePlayer(std::move(answer));
        SignInFailed(answer);
    });
}

void OnlineGameServices::SignInFailed(const std::function<void(bool)>& answer) {
    // With an optional server the sign-in still answers true, but online stays false: sessions are
    // then not submitted, and ReportScore passes on the local board's result.
    localOnly = serverOptional;
    if (answer) answer(localOnly);
}

void OnlineGameServices::CreatePlayer(std::function<void(bool)> answer) {
    // An empty token keeps the old one out of the Authorization header of this request.
    token.clear();
    Request({"POST", "/v1/players", "", "", ""}, [this,
                                                  answer = std::move(answer)](HttpResponse response) mutable {
        const auto player =
            response.status == kCreated ? ServerAnswers::ReadPlayer(response.body) : std::nullopt;
        // A malformed token is treated like no player at all, before it can be stored.
        if (!player || !TokenFile::LooksLikeToken(player->token)) {
            // A page served without the game's server is no fault.
            if (!serverOptional || response.status == 0) {
                warning(response.status == 0 ? "the server cannot be reached (" + response.failure +
                                                   "); times are kept on this device only"
                                             : "the server did not make a player (" +
                                                   ServerAnswers::ErrorOf(response.status, response.body) +
                                                   "); times are kept on this device only");
            }
            SignInFailed(answer);
            return;
        }
        token = player->token;
        std::string error;
        // A failed save does not end the sign-in, as the token in memory serves until the game
        // closes.
        if (!tokenFile.Save(token, error)) warning(error + "; the next start signs in as a new player");
        Enter(false, std::move(answer));
    });
}

void OnlineGameServices::FetchRun(bool daily, std::function<void(bool accepted, int status)> done) {
    const std::size_t slot = Slot(daily);
    // Marks the slot as being fetched, which stops RunSeed from sending a second request for it.
    fetchingRun[slot] = true;
    Request({"POST", daily ? "/v1/runs?daily=1" : "/v1/runs", "", "", ""},
            [this, slot, done = std::move(done)](HttpResponse response) {
                fetchingRun[slot] = false;
                const auto run =
                    response.status == kCreated ? ServerAnswers::ReadRun(response.body) : std::nullopt;
                // Without a readable run the slot keeps what it held.
                if (run) runs[slot] = *run;
                // A 401 gives no warning here; its status goes to done, where Enter can replace a
                // stored token's player.
                if (!run && response.status != kUnauthorized) {
                    warning("no run from the server (" +
                            (response.status == 0 ? response.failure
                                                  : ServerAnswers::ErrorOf(response.status, response.body)) +
                            "); the next session's time stays on this device");
                }
                if (done) done(run.has_value(), response.status);
            });
}

std::optional<std::uint64_t> OnlineGameServices::RunSeed(bool daily) {
    const std::size_t slot = Slot(daily);
    // Asking does not use the run up: the same seed comes back until ReportScore takes the run.
    // While the slot is empty the caller gets nothing, and a later call finds the fetched run or,
    // after a failure, asks again.
    if (runs[slot]) return runs[slot]->seed;
    if (online && !fetchingRun[slot]) FetchRun(daily);
    return std::nullopt;
}

void OnlineGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                     std::function<void(bool success)> answer) {
    const bool daily = leaderboardId == kDailyBoard;
    // Offline, the session source is not asked, and the time takes the local path below.
    std::optional<PlayedSession> played = online && session ? session(score) : std::nullopt;
    const std::size_t slot = Slot(daily);
    // The seed ties the replay to the run. A session played on seed 7 while the slot holds seed 9
    // is not submitted.
    const bool onRun = played && runs[slot] && runs[slot]->seed == played->seed;
    if (!onRun) {
        // Played without a run (or signed out): the local board's answer is the report's, though
        // a run whose sign-in failed only keeps the time.
        const bool signedIn = online || localOnly;
        // The sign-in state is captured as it was when the time was reported, not when the local
        // board answers.
        local->ReportScore(score, leaderboardId, [signedIn, answer = std::move(answer)](bool stored) {
            if (answer) answer(signedIn && stored);
        });
        return;
    }
    // No callback here, because the server's reply to the submission decides the answer.
    local->ReportScore(score, leaderboardId, {});
    // Copied before the slot is emptied, since Submit still needs the run's id. Emptying it keeps
    // a run from being submitted twice and its seed from being played again.
    const Run run = *runs[slot];
    runs[slot].reset();
    Submit(run, std::move(*played), score, daily, std::move(answer));
}

void OnlineGameServices::Submit(const Run& run, PlayedSession played, std::int64_t score, bool daily,
                                std::function<void(bool)> answer) {
    HttpRequest request{"POST", "/v1/runs/" + std::to_string(run.runId) + "/submission",
                        std::move(played.replay), "application/octet-stream", ""};
    Request(std::move(request), [this, score, daily, answer = std::move(answer)](HttpResponse response) {
        const auto id =
            response.status == kAccepted ? ServerAnswers::ReadSubmission(response.body) : std::nullopt;
        if (id) {
            // A 202 means the server took the replay, not that the time holds, so the submission
            // starts as "verifying" and PollSubmissions follows it up.
            submissions.push_back({*id, score, daily, "verifying"});
        } else {
            warning("the server did not take the time " + FormatScore(score) + " s (" +
                    (response.status == 0 ? response.failure
                                          : ServerAnswers::ErrorOf(response.status, response.body)) +
                    "); it is kept on this device");
        }
        // The used run is replaced whether or not the submission was taken, so the next session
        // can have a seed ready.
        FetchRun(daily);
        if (answer) answer(id.has_value());
    });
}

void OnlineGameServices::AfterFrame() {
    local->AfterFrame();
    http->Poll();
    // Counts down from 30, so every 30th call gets past this line: twice a second at 60 frames a
    // second.
    if (--framesToPoll > 0) return;
    framesToPoll = kPollFrames;
    PollSubmissions();
}

void OnlineGameServices::PollSubmissions() {
    for (const Submission& submission : submissions) {
        if (submission.status != "verifying") continue;
        // The callback keeps the id rather than a reference, because Submit may add to the vector
        // and move its elements before the answer comes.
        const std::int64_t id = submission.id;
        Request({"GET", "/v1/submissions/" + std::to_string(id), "", "", ""}, [this,
                                                                               id](HttpResponse response) {
            const auto status =
                response.status == kOk ? ServerAnswers::ReadStatus(response.body) : std::nullopt;
            const auto mine = std::find_if(submissions.begin(), submissions.end(),
                                           [id](const Submission& s) { return s.id == id; });
            // An unchanged status stops here as well. If two questions about one submission are
            // out and both bring "refused", only the first one warns.
            if (!status || mine == submissions.end() || status->status == mine->status) return;
            mine->status = status->status;
            if (status->status == "refused") {
                warning("the server refused the time " + FormatScore(mine->score) + " s: " + status->reason);
            }
            // A settled time may change the ranks, so boards on screen are fetched again.
            if (shownBoard >= 0) FetchBoards();
        });
    }
}

std::optional<std::int64_t> OnlineGameServices::BestScore(std::string_view leaderboardId) {
    // The local board can answer for both kinds of session, as ReportScore hands it the time on
    // either path.
    return local->BestScore(leaderboardId);
}

std::string OnlineGameServices::BoardQuery(Board board) const {
    if (board == kAllTime) return "";
    // The held daily run's own day comes before the caller's, so a run kept past midnight still
    // shows the board it counts for.
    const std::string date = runs[1] && !runs[1]->daily.empty() ? runs[1]->daily : day();
    return "daily=" + date;
}

void OnlineGameServices::ShowLeaderboard() {
    local->ShowLeaderboard();
    const LeaderboardView* shown = local->OpenLeaderboard();
    // The local board is opened just long enough to copy its view, then closed, so this class
    // alone steps through the screens.
    localView = shown ? *shown : LeaderboardView{};
    localView.title = online ? "ON THIS DEVICE" : "";
    localView.revision = ++revisions;
    local->CloseLeaderboard();
    if (!online) {
        // Offline the local board is the only one shown, and the first close ends the screen.
        shownBoard = kBoards;
        return;
    }
    // Drops the answers and failures of an earlier showing, so both server boards start out as
    // "LOADING".
    fetched = {};
    shownBoard = kAllTime;
    FillBoard(kAllTime);
    FillBoard(kToday);
    FetchBoards();
}

void OnlineGameServices::FetchBoards() {
    for (const Board board : {kAllTime, kToday}) {
        const std::string query = BoardQuery(board);
        // With the limit already in the address the day joins with "&"; the request around the
        // player has no other parameter, so there it follows "?".
        const std::string top =
            "/v1/board?limit=" + std::to_string(kRowsShown) + (query.empty() ? "" : "&" + query);
        Request({"GET", top, "", "", ""}, [this, board](HttpResponse response) {
            const auto entries =
                response.status == kOk ? ServerAnswers::ReadBoard(response.body) : std::nullopt;
            fetched[board].top = entries;
            // Failures add up, so one good answer cannot hide that the board's other request
            // failed.
            fetched[board].failed |= !entries;
            FillBoard(board);
        });
        Request({"GET", "/v1/board/around/me" + (query.empty() ? "" : "?" + query), "", "", ""},
                [this, board](HttpResponse response) {
                    const auto around =
                        response.status == kOk ? ServerAnswers::ReadAround(response.body) : std::nullopt;
                    fetched[board].around = around;
                    fetched[board].failed |= !around;
                    FillBoard(board);
                });
    }
}

void OnlineGameServices::FillBoard(Board board) {
    LeaderboardView& view = views[board];
    const Fetched& got = fetched[board];
    // Rebuilt from nothing each time with whatever has arrived, so the order of the two answers
    // does not matter.
    view = {};
    view.showsNames = true;
    view.moreBoards = true;  // the local board comes last
    // Dropping six characters removes "daily=" and leaves the date.
    view.title = board == kAllTime ? "ALL-TIME BEST" : "TODAY  " + BoardQuery(board).substr(6);
    const std::optional<ServerAnswers::Entry> best = got.around ? got.around->best : std::nullopt;
    for (const ServerAnswers::Entry& entry : got.top.value_or(std::vector<ServerAnswers::Entry>{})) {
        LeaderboardView::Row row;
        row.rank = ShownRank(entry.rank);
        row.name = ShownName(entry);
        row.score = FormatScore(entry.timeCs);
        row.date = ShownDate(entry.date);
        // The player is known only from the around answer. If the top rows arrive first, their
        // mark appears at the rebuild that answer causes.
        row.latest = best && best->playerId == entry.playerId;
        view.rows.push_back(std::move(row));
    }
    // Added below the top rows even when the player is already among them.
    if (best) {
        view.rows.push_back({ShownRank(best->rank), FormatScore(best->timeCs), ShownDate(best->date), true,
                             false, "YOU", false});
    }
    // The latest submission to this board, while it is being re-run.
    for (auto it = submissions.rbegin(); it != submissions.rend(); ++it) {
        if (it->daily != (board == kToday)) continue;
        if (it->status == "verifying")
            view.rows.push_back({0, FormatScore(it->score), "", true, false, "YOU", true});
        // Only the newest submission for this board counts: once it is settled, an older one still
        // being verified is not shown.
        break;
    }
    // A failure outranks a missing answer, and rows that did arrive stay visible under the notice.
    // A pending time counts as a row, so it keeps "NO SCORES YET" away.
    if (got.failed) {
        view.notice = "SERVER NOT REACHED";
    } else if (!got.top || !got.around) {
        view.notice = "LOADING";
    } else if (view.rows.empty()) {
        view.notice = "NO SCORES YET";
    }
    // The reset above cleared the revision. The counter is shared by all the views, so no two
    // fillings get the same number.
    view.revision = ++revisions;
}

const LeaderboardView* OnlineGameServices::OpenLeaderboard() const {
    if (shownBoard < 0) return nullptr;
    // The pointer leads into this object, and a later answer rewrites the view behind it.
    return shownBoard == kBoards ? &localView : &views[static_cast<std::size_t>(shownBoard)];
}

void OnlineGameServices::CloseLeaderboard() {
    if (shownBoard < 0) return;
    // Online the closes go 0, 1, 2 and then -1; kBoards, which is 2, stands for the local board.
    shownBoard = shownBoard == kBoards ? -1 : shownBoard + 1;
}

}  // namespace twintilt
