/*
 * Answers the game's HTTP requests for players, runs, submissions and boards, and serves site
 * files for other GET paths. Register binds each route to a handler; those that concern a player
 * call Authenticate first and stop if it has already written a 401. A client creates a player to
 * get a token, creates a run to get a seed, submits the replay for that run, then asks for the
 * submission's status until it is settled. The handlers share one Storage, held by reference,
 * which must outlive the Api.
 */
#include "server/Api.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/DailySeed.h"
#include "core/UtcTime.h"
#include "server/Clock.h"
#include "server/PlayerName.h"
#include "server/Tokens.h"
#include "server/Verification.h"

namespace twintilt::server {

namespace {

using nlohmann::json;

constexpr int kLongestBoard = 100;
constexpr int kAroundSpan = 5;

void Reply(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& message) {
    Reply(response, status, {{"error", message}});
}

// from_chars accepts neither leading spaces nor a plus sign, and the end check refuses trailing
// text: "12" gives 12, while "12a", "+12", "0", "-3" and an empty text give nothing. A number too
// large for 64 bits fails as well instead of wrapping round.
std::optional<std::int64_t> PositiveId(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

std::string IsoDate(std::int64_t ms) {
    return UtcTime::Of(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))).Iso8601();
}

// Times are kept as whole hundredths and divided only for output: 6123 becomes 61.23.
double Seconds(std::int64_t cs) { return static_cast<double>(cs) / 100.0; }

json EntryJson(const BoardEntry& entry) {
    return {{"rank", entry.rank},     {"playerId", entry.playerId},
            {"name", entry.name},     {"time", Seconds(entry.timeCs)},
            {"timeCs", entry.timeCs}, {"date", IsoDate(entry.achievedAtMs)}};
}

// Checks the shape first and the calendar second: 2024-02-30 has the right shape but is no real
// day, while 2024-02-29 passes because 2024 is a leap year.
bool IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // The loop has let only digits through, so stoi cannot throw here.
    const std::chrono::year_month_day date{
        std::chrono::year{std::stoi(text.substr(0, 4))},
        std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
        std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    return date.ok();
}

// The board a request names: ?daily=YYYY-MM-DD, or the all-time one; nothing after a 400.
std::optional<std::string> BoardOf(const httplib::Request& request, httplib::Response& response) {
    // An empty string stands for the all-time board in the handlers below. A request with
    // `?daily=` and no value does not get it: the parameter is present, and IsDate refuses the
    // empty text.
    if (!request.has_param("daily")) return std::string();
    const std::string day = request.get_param_value("daily");
    if (!IsDate(day)) {
        Fail(response, 400, "daily must be a date written YYYY-MM-DD");
        return std::nullopt;
    }
    return day;
}

std::uint64_t RandomSeed() {
    std::uint64_t seed = 0;
    // RAND_bytes returns 1 on success. Throwing on anything else keeps a run from being created
    // with the seed still at 0.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1) {
        throw std::runtime_error("OpenSSL could not make a random seed");
    }
    return seed;
}

}  // namespace

Api::Api(Storage& store, ApiLimits limits, std::optional<StaticSite> siteFolder)
    : storage(store),
      site(std::move(siteFolder)),
      perPlayer(limits.submissionsPerMinutePerPlayer),
      perAddress(limits.submissionsPerMinutePerAddress) {}

// The handlers capture `this`, so the Api must outlive the server's use of these routes. httplib
// tries patterns in the order they were added, so the catch-all GET has to stay last; placed
// earlier, it would swallow the board and submission routes.
void Api::Register(httplib::Server& http) {
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    http.Post("/v1/players", [this](Request q, Response r) { CreatePlayer(q, r); });
    http.Put("/v1/players/me/name", [this](Request q, Response r) { SetName(q, r); });
    http.Post("/v1/runs", [this](Request q, Response r) { CreateRun(q, r); });
    http.Post(R"(/v1/runs/([^/]+)/submission)", [this](Request q, Response r) { Submit(q, r); });
    http.Get(R"(/v1/submissions/([^/]+))", [this](Request q, Response r) { SubmissionStatus(q, r); });
    http.Get("/v1/board", [this](Request q, Response r) { Board(q, r); });
    http.Get("/v1/board/around/me", [this](Request q, Response r) { AroundMe(q, r); });
    http.Get(R"(/.*)", [this](Request q, Response r) { SiteFile(q, r); });
}

// Gives the player's id, or nothing once a 401 has been written, so a caller only has to return.
// Storage is asked only about text that looks like a token, and by its hash; the hash found is
// compared once more before the id is used.
std::optional<std::int64_t> Api::Authenticate(const httplib::Request& request, httplib::Response& response) {
    const std::string header = request.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    if (!header.starts_with(scheme)) {
        Fail(response, 401, "this needs the header Authorization: Bearer TOKEN");
        return std::nullopt;
    }
    const std::string token = header.substr(scheme.size());
    if (LooksLikeToken(token)) {
        const std::string hash = TokenHash(token);
        const auto player = storage.PlayerByTokenHash(hash);
        if (player && SameHash(player->second, hash)) return player->first;
    }
    Fail(response, 401, "the token is not a player's");
    return std::nullopt;
}

void Api::CreatePlayer(const httplib::Request&, httplib::Response& response) {
    const std::string token = NewToken();
    // Storage receives only the hash, so this reply is where the client gets the token itself.
    const std::int64_t id = storage.CreatePlayer(TokenHash(token), NowMs());
    Reply(response, 201, {{"id", id}, {"token", token}});
}

void Api::SetName(const httplib::Request& request, httplib::Response& response) {
    const auto player = Authenticate(request, response);
    if (!player) return;
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into a 400.
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded()) return Fail(response, 400, "the body is not JSON");
    // The order matters: looking up a missing key in a const json object is undefined, so
    // `contains` must come before the brackets.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
        return Fail(response, 400, "the body must be {\"name\": \"...\"}");
    }
    const std::string name = body["name"].get<std::string>();
    if (const auto problem = PlayerNameProblem(name)) return Fail(response, 400, *problem);
    storage.SetName(*player, name);
    Reply(response, 200, {{"id", *player}, {"name", name}});
}

void Api::CreateRun(const httplib::Request& request, httplib::Response& response) {
    const auto player = Authenticate(request, response);
    if (!player) return;
    const std::string daily = request.get_param_value("daily");
    if (!daily.empty() && daily != "0" && daily != "1") return Fail(response, 400, "daily must be 0 or 1");
    const std::int64_t now = NowMs();
    // The day comes from the same `now` that is stored with the run, so a request at midnight
    // cannot get one day's seed and the next day's creation time.
    const std::string day =
        daily == "1" ? DailyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(now))) : "";
    // Daily runs of one date share the seed derived from that date; other runs each draw a random
    // one.
    const RunRecord run = storage.CreateRun(*player, day.empty() ? RandomSeed() : DailySeed(day), day, now);
    json body = {{"runId", run.id}, {"seed", run.seed}};
    if (!day.empty()) body["daily"] = day;
    Reply(response, 201, body);
}

void Api::Submit(const httplib::Request& request, httplib::Response& response) {
    const auto player = Authenticate(request, response);
    if (!player) return;
    // Both limits are asked before the run is looked up or the body checked, so faulty submissions
    // pass through them too. A player refused by the first limit does not reach the address limit.
    if (!perPlayer.Allow(std::to_string(*player)) || !perAddress.Allow(request.remote_addr)) {
        return Fail(response, 429, "too many submissions; try again in a minute");
    }
    // Text that is not a positive number is answered like an unknown run, with a 404.
    const auto runId = PositiveId(request.matches[1]);
    const auto run = runId ? storage.Run(*runId) : std::nullopt;
    if (!run) return Fail(response, 404, "there is no run " + std::string(request.matches[1]));
    if (run->playerId != *player)
        return Fail(response, 403, "run " + std::to_string(run->id) + " is another player's");
    // Checked before Submit, so a body refused here is not stored and does not use up the run.
    if (const auto problem = ReplayProblem(request.body)) return Fail(response, 400, *problem);
    const auto submission = storage.Submit(*run, request.body, NowMs());
    if (!submission) return Fail(response, 409, "run " + std::to_string(run->id) + " was submitted already");
    // 202 says that the replay is accepted but not yet judged; the client follows it by this id.
    Reply(response, 202, {{"submissionId", *submission}});
}

void Api::SubmissionStatus(const httplib::Request& request, httplib::Response& response) {
    const auto player = Authenticate(request, response);
    if (!player) return;
    const auto id = PositiveId(request.matches[1]);
    const auto submission = id ? storage.Submission(*id) : std::nullopt;
    if (!submission) return Fail(response, 404, "there is no submission " + std::string(request.matches[1]));
    if (submission->playerId != *player) return Fail(response, 403, "that submission is another player's");
    // `time`, `rank` and `reason` are always present, as null until there is something to tell,
    // whereas `timeCs` appears only with a time. The client sees "queued" and "running" alike as
    // "verifying".
    json body = {
        {"status", submission->status == "queued" || submission->status == "running" ? "verifying"
                                                                                     : submission->status},
        {"time", nullptr},
        {"rank", nullptr},
        {"reason", submission->reason.empty() ? json(nullptr) : json(submission->reason)}};
    if (submission->timeCs) {
        body["time"] = Seconds(*submission->timeCs);
        body["timeCs"] = *submission->timeCs;
        // The rank is looked up on every request, so it can change between two calls as other
        // times come in.
        body["rank"] = storage.RankOf("", *submission->timeCs);
    }
    Reply(response, 200, body);
}

void Api::Board(const httplib::Request& request, httplib::Response& response) {
    const auto board = BoardOf(request, response);
    if (!board) return;
    int limit = 10;
    if (request.has_param("limit")) {
        const auto value = PositiveId(request.get_param_value("limit"));
        // PositiveId has already refused 0 and negatives, so only the upper end is left: 100
        // passes, 101 gets a 400. The cast to int below relies on this bound.
        if (!value || *value > kLongestBoard) {
            return Fail(response, 400,
                        "limit must be a whole number from 1 to " + std::to_string(kLongestBoard));
        }
        limit = static_cast<int>(*value);
    }
    json entries = json::array();
    for (const BoardEntry& entry : storage.Top(*board, limit)) entries.push_back(EntryJson(entry));
    Reply(response, 200, {{"board", board->empty() ? "all-time" : *board}, {"entries", entries}});
}

void Api::AroundMe(const httplib::Request& request, httplib::Response& response) {
    const auto player = Authenticate(request, response);
    if (!player) return;
    const auto board = BoardOf(request, response);
    if (!board) return;
    json entries = json::array();
    // Stays null when none of the entries returned belongs to the player.
    json best = nullptr;
    for (const BoardEntry& entry : storage.Around(*board, *player, kAroundSpan)) {
        entries.push_back(EntryJson(entry));
        if (entry.playerId == *player) best = EntryJson(entry);
    }
    Reply(response, 200,
          {{"board", board->empty() ? "all-time" : *board}, {"best", best}, {"entries", entries}});
}

void Api::SiteFile(const httplib::Request& request, httplib::Response& response) {
    // Paths under /v1/ are kept away from the site folder, so a mistyped API path gets a JSON 404
    // and not a page.
    const auto file = site && !request.path.starts_with("/v1/") ? site->Find(request.path) : std::nullopt;
    if (!file) return Fail(response, 404, "no such path: " + request.path);
    // The page learns from its own files that its origin has the game services.
    response.set_header("X-Twintilt-Game-Services", "v1");
    response.status = 200;
    response.set_content(file->body, file->mimeType.c_str());
}

}  // namespace twintilt::server
