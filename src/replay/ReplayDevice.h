#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDevice.h"
#include "platform/GameServicesBackend.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFrames.h"

namespace twintilt {

// Game services that answer as the desktop's did when the replay was recorded: sign-in unless
// the run was offline, and the session's score report as stored (the replay was kept with it).
// Answers come inside the call, as on the desktop.
class ReplayGameServices : public GameServicesBackend {
public:
    explicit ReplayGameServices(bool offline);

    void Activate() override {}
    void SignIn(std::function<void(bool success)> answer) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> answer) override;
    void ShowLeaderboard() override {}
    // The stored board is not part of what a replay records; it changes no play.
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view) override { return std::nullopt; }

    [[nodiscard]] const std::vector<std::int64_t>& Reported() const { return reported; }

private:
    bool signInAnswer;
    std::vector<std::int64_t> reported;
};

// Hands `frame` to the device for its next frame; `keysHeld` is what the frame before held.
void FeedFrame(const ReplayFrame& frame, HeadlessDevice& device, std::uint64_t& keysHeld);

// A headless device fed frame by frame from a replay, starting from its stored settings.
class ReplayDevice : public HeadlessDevice {
public:
    explicit ReplayDevice(const Replay& replay);

    // False once the replay has no frame left, or when it is damaged (`Damage()` says how).
    [[nodiscard]] bool HasFrame() const { return next.has_value(); }
    [[nodiscard]] const std::string& Damage() const { return damage; }
    [[nodiscard]] const ReplayGameServices& Services() const { return services; }

    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return services; }

private:
    void ReadNext();

    ReplayFrameReader reader;
    ReplayGameServices services;
    std::optional<ReplayFrame> next;
    std::uint64_t keysHeld = 0;
    std::string damage;
};

}  // namespace twintilt
