#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace twintilt {

// Where each session begins and on which seed. A session is set up at the beginning of a frame
// (after input, time and creation, before the first-frame calls), never in the middle of one, so
// its set-up meets the same frame in a fresh game as after earlier sessions of the process, and a
// replay can start there. A session plays on the seed given to SetNextSeed (a run handed out from
// elsewhere, such as a daily run), or else on the program's seed.
class SessionStart {
public:
    using SetUp = std::function<void(std::uint64_t)>;

    explicit SessionStart(std::uint64_t programSeed) : defaultSeed(programSeed) {}

    // The seed of the next session only; later ones go back to the program's seed.
    void SetNextSeed(std::uint64_t seed) { nextSeed = seed; }
    // `setUp` runs at the beginning of the next frame; a second request replaces the first.
    void Request(SetUp setUp) { requested = std::move(setUp); }
    [[nodiscard]] bool IsRequested() const { return static_cast<bool>(requested); }
    // The seed the next session will play on.
    [[nodiscard]] std::uint64_t UpcomingSeed() const { return nextSeed.value_or(defaultSeed); }
    // Runs what is requested, after `beforeSetUp` (the engine's own resets) has seen the seed.
    void RunRequested(const std::function<void(std::uint64_t)>& beforeSetUp);

    [[nodiscard]] std::uint64_t ProgramSeed() const { return defaultSeed; }
    // Sessions set up so far, and the seed of the last one.
    [[nodiscard]] std::uint32_t Count() const { return count; }
    [[nodiscard]] std::uint64_t Seed() const { return lastSeed; }

private:
    std::uint64_t defaultSeed;
    std::optional<std::uint64_t> nextSeed;
    SetUp requested;
    std::uint32_t count = 0;
    std::uint64_t lastSeed = 0;
};

}  // namespace twintilt
