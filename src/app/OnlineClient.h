#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "backends/online/DesktopHttpTransport.h"
#include "backends/online/OnlineGameServices.h"
#include "replay/ReplayKeeper.h"

namespace twintilt {

class GameServicesBackend;
class RecordingDevice;

// The desktop's game services against a server (`--server URL`): its requests, the token kept in
// `tokenFolder` (none: this run only) and the replay of each session reported, built from what
// the recording device holds. The local backend keeps every time.
class OnlineClient {
public:
    struct Setup {
        std::string origin;  // as ServerOrigin gives it
        std::optional<std::filesystem::path> tokenFolder;
        ReplayKeeper::Run run;  // the version and data the replays name
        // The headless game: frames wait for the server's answers, so they never outrun it.
        bool lockstep = false;
    };

    OnlineClient(Setup setup, GameServicesBackend& localBoard, OnlineGameServices::WarningSink warn);

    [[nodiscard]] OnlineGameServices& Services() { return services; }
    // The device whose latest session is submitted; set before the first report.
    void RecordFrom(const RecordingDevice& recording) { recorded = &recording; }

    // The headless game's end: keeps answering the server until nothing is out and no submission
    // is being re-run, for up to `patience`; false when that did not happen in time.
    bool Settle(std::chrono::milliseconds patience);
    // Prints the server's board as the leaderboard screen would show it, one line a row.
    void PrintBoard(std::ostream& out);

private:
    [[nodiscard]] std::optional<OnlineGameServices::PlayedSession> LatestSession(std::int64_t score) const;
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience);

    ReplayKeeper::Run replayRun;
    const RecordingDevice* recorded = nullptr;
    DesktopHttpTransport transport;
    OnlineGameServices services;
};

}  // namespace twintilt
