/*
 * Plays whole sessions with recording on and checks that each kept replay, loaded from its file
 * and played back, ends at the score the leaderboard holds, and that another seed does not lead
 * there. The keeper is also tested by itself on a headless device: BeginFrame and SessionSetUp
 * start the recording, KeepSession writes it and returns its path, and Answered then tells the
 * keeper whether the score was stored, which decides between the stored callback and a warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayPlayback.h"
#include "support/RecordedRun.h"

namespace twintilt::testing {
namespace {

TEST(ReplayRecording, EachStoredSessionReRunsToItsLeaderboardScore) {
    RecordedRun run;
    // 72000 frames are twenty minutes at 60 frames a second.
    run.PlayUntilReplaysKept(2, 60 * 60 * 20);
    ASSERT_EQ(run.kept.size(), 2u) << "random play should end two sessions in twenty minutes";
    EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();

    const std::vector<SqliteLeaderboard::Row> rows = run.leaderboard.Top(10);
    ASSERT_EQ(rows.size(), 2u);
    for (const std::filesystem::path& file : run.kept) {
        SCOPED_TRACE(file.string());
        std::string error;
        const std::optional<Replay> replay = Replay::Load(file, error);
        ASSERT_TRUE(replay) << error;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const SqliteLeaderboard::Row& stored) {
            return stored.replay == file.string();
        });
        // The row is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(row, rows.end()) << "the leaderboard names the replay";
        EXPECT_EQ(replay->score, row->score);
        const std::optional<std::int64_t> survived = PlayBack(*replay, kData, error);
        ASSERT_TRUE(survived) << error;
        EXPECT_EQ(*survived, row->score);
    }
}

TEST(ReplayRecording, AReplayPlayedOnAnotherSeedDoesNotReachTheSameTime) {
    RecordedRun run;
    run.PlayUntilReplaysKept(1, 60 * 60 * 10);
    ASSERT_EQ(run.kept.size(), 1u);
    std::string error;
    std::optional<Replay> replay = Replay::Load(run.kept.front(), error);
    ASSERT_TRUE(replay) << error;
    replay->seed += 1;
    const std::optional<std::int64_t> survived = PlayBack(*replay, kData, error);
    // A playback that yields no score at all also passes, since an empty optional differs from one
    // holding a number.
    EXPECT_NE(survived, std::optional<std::int64_t>(replay->score)) << "the seed must matter to a re-run";
}

TEST(ReplayKeeper, KeepsTheReplayOfAnUnstoredScoreAndEachSessionWithItsOwnSeed) {
    ScratchFolder scratch;
    HeadlessDevice device;
    RecordingDevice recording(device);
    std::vector<std::filesystem::path> stored;
    std::vector<std::string> warnings;
    ReplayKeeper keeper(
        recording, ReplayKeeper::Run{"1.0", 42, false}, scratch.Path() / "replays",
        [&warnings](const std::string& text) { warnings.push_back(text); },
        [&stored](const std::filesystem::path& replay) { stored.push_back(replay); });

    // Nothing was recorded before the first set-up, so there is nothing to keep.
    EXPECT_TRUE(keeper.KeepSession(900).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("before any session was set up"), std::string::npos) << warnings[0];
    // Emptied so that the comparison further down sees only the warning about the refused score.
    warnings.clear();

    // The replay is all that is left of a run the leaderboard did not store.
    Input input;
    std::vector<bool> focusChanges;
    (void)recording.BeginFrame(input, focusChanges);
    recording.SessionSetUp(3);
    const std::string refused = keeper.KeepSession(1500);
    ASSERT_FALSE(refused.empty());
    keeper.Answered(false, refused);
    EXPECT_TRUE(std::filesystem::exists(refused));
    EXPECT_EQ(warnings, std::vector<std::string>{"the time of " + refused +
                                                 " is not on the leaderboard; the replay is kept"});

    // No new frame begins between the two set-ups, so the frame begun earlier opens this recording
    // too. Anything left over from the first session would push the frame count checked below past
    // 1.
    recording.SessionSetUp(4);
    const std::string kept = keeper.KeepSession(2500);
    keeper.Answered(true, kept);
    // Only the second session reached the stored callback; the refused one left it alone.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front(), kept);
    std::string error;
    const std::optional<Replay> replay = Replay::Load(kept, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->score, 2500);
    EXPECT_EQ(replay->seed, 4u);
    EXPECT_EQ(replay->frameCount, 1u) << "the recording starts over with the set-up's frame";
}

}  // namespace
}  // namespace twintilt::testing
