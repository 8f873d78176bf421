#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"

namespace twintilt {

class Enemy;
class PooledSprite;
class SpawnAngleManager;
struct GameSceneRefs;

// The checks of a soak run (`twintilt sim --check`), after every frame: no spawn angle is free
// twice, held twice, or held while free; every pooled sprite and enemy is shown exactly while it
// is in use; every handler the game subscribes afresh on each activation is subscribed at most
// once; and a run longer than ten minutes ends with its resident memory within a small margin of
// what it was at ten minutes. Build it after anything else that subscribes to the game's events
// (the trace observer), since those count as the start. Checks allocate nothing while all holds.
class SoakMonitor {
public:
    static constexpr double kMemoryBaseline = 600.0;      // seconds of real time
    static constexpr long kMemoryMargin = 1024L * 1024L;  // bytes the end may exceed it by

    explicit SoakMonitor(const GameSceneRefs& refs);

    // The first breach after this frame, or nothing; `realTime` in seconds since start-up.
    [[nodiscard]] std::optional<std::string> AfterFrame(double realTime);
    // The memory comparison, once the run is over; nothing when it held or the run was too short.
    [[nodiscard]] std::optional<std::string> Finish() const;

private:
    struct Subscriptions {
        std::string what;
        std::function<std::size_t()> count;
        std::size_t most = 1;
    };

    // At most one subscription of `Handler` by `receiver` to `event`.
    template <auto Handler, typename Args, typename Receiver>
    void Once(std::string what, const Event<Args>& event, Receiver* receiver) {
        subscriptions.push_back(
            {std::move(what),
             [&event, receiver] { return event.template CountSubscriptions<Handler>(receiver); }, 1});
    }
    // At most `gameHandlers` handlers of the game beyond those subscribed now.
    template <typename Args>
    void AtMost(std::string what, const Event<Args>& event, std::size_t gameHandlers) {
        subscriptions.push_back({std::move(what), [&event] { return event.HandlerCount(); },
                                 event.HandlerCount() + gameHandlers});
    }
    void WatchScreens(const GameSceneRefs& refs);
    void WatchSession(const GameSceneRefs& refs);
    [[nodiscard]] std::optional<std::string> CheckAngles() const;
    [[nodiscard]] std::optional<std::string> CheckPools() const;
    [[nodiscard]] std::optional<std::string> CheckSubscriptions() const;

    const GameSceneRefs* refs;
    std::vector<Subscriptions> subscriptions;
    std::vector<const PooledSprite*> pooled;
    std::vector<const Enemy*> enemies;
    std::optional<std::string> badPools;  // found when built: a member in two pools
    long baselineMemory = -1;             // bytes resident at kMemoryBaseline, -1 before
};

}  // namespace twintilt
