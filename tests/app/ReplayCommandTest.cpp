/*
 * Runs the replay command on a session recorded by the test itself and checks its verdict. The
 * suite records one session and shares it; the tests pass the kept file, or an altered copy, to
 * the program and read exit code and text. Code 0 stands for a matching score, 1 for a re-run that
 * gave another one, 2 for input refused. A match also marks the entry in the shared leaderboard,
 * which the test reads back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SimRun.h"
#include "platform/ScoreText.h"
#include "replay/ReplayFrames.h"
#include "support/RecordedRun.h"

namespace twintilt::testing {
namespace {

// Reads in binary so that bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One recorded session and a copy of its leaderboard, ready for `twintilt replay`.
class ReplayCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Shared by the whole suite, so what one test writes to its leaderboard is there for the
        // next.
        recorded = new RecordedRun();
        recorded->PlayUntilReplaysKept(1, 60 * 60 * 10);
    }
    static void TearDownTestSuite() {
        delete recorded;
        recorded = nullptr;
    }
    // File() takes the first kept replay. A fatal failure here skips the test body, so it does not
    // run on an empty list.
    void SetUp() override { ASSERT_EQ(recorded->kept.size(), 1u); }

    [[nodiscard]] static std::string File() { return recorded->kept.front().string(); }
    [[nodiscard]] static std::string Leaderboard() {
        return (recorded->scratch.Path() / "leaderboard.sqlite3").string();
    }
    [[nodiscard]] SimRun Run(const std::string& arguments) const {
        return RunTwintilt(scratch, "replay " + arguments);
    }
    [[nodiscard]] std::string Write(const std::string& name, const twintilt::Replay& replay) const {
        const std::string file = (scratch / name).string();
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning
        // void.
        EXPECT_TRUE(replay.Save(file, error)) << error;
        return file;
    }

    static RecordedRun* recorded;
    ScratchFolder scratch{"replay"};
};

RecordedRun* ReplayCommand::recorded = nullptr;

TEST_F(ReplayCommand, PrintsTheTimeSurvivedAndMarksItsLeaderboardEntry) {
    const std::int64_t score = recorded->leaderboard.Top(1).at(0).score;
    // The entry must start out unverified, or the check after the run would prove nothing.
    ASSERT_FALSE(recorded->leaderboard.Top(1).at(0).verified);
    const SimRun run =
        Run(Quote(File()) + " --data " + Quote(kData.string()) + " --leaderboard " + Quote(Leaderboard()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("time survived: " + FormatScore(score) +
                              " s (equal to the recorded score: verified)"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(recorded->leaderboard.Top(1).at(0).verified);
}

TEST_F(ReplayCommand, AScoreTheReRunDoesNotReachIsNotVerified) {
    std::string error;
    std::optional<twintilt::Replay> replay = twintilt::Replay::Load(File(), error);
    ASSERT_TRUE(replay) << error;
    // The frames stay as recorded and just the claim grows, so the re-run ends at the old score.
    replay->score += 1;
    const SimRun run = Run(Quote(Write("claimed.ttreplay", *replay)) + " --data " + Quote(kData.string()) +
                           " --leaderboard " + Quote(Leaderboard()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("not verified"), std::string::npos) << run.output;
}

TEST_F(ReplayCommand, RefusesWhatItCannotReRun) {
    std::string error;
    std::optional<twintilt::Replay> older = twintilt::Replay::Load(File(), error);
    ASSERT_TRUE(older) << error;
    // Only the version text is changed; the recorded frames stay as they are.
    older->gameVersion = "0.0.1";
    const std::string olderFile = Write("older.ttreplay", *older);
    { std::ofstream(scratch / "foreign.ttreplay") << "{\"frame\":400,\"press\":\"start\"}\n"; }
    const std::filesystem::path otherData = scratch / "data";
    std::filesystem::copy(kData, otherData, std::filesystem::copy_options::recursive);
    // One more line in a text file is enough: the data no longer matches what the replay was
    // recorded with.
    std::ofstream(otherData / "README.md", std::ios::app) << "\nA changed line.\n";
    const std::filesystem::path typo = scratch / "no-such-file.sqlite3";
    // A run kept by an earlier version: the same header with the first format's number.
    std::string wholeRun = ReadFile(File());
    // The format number is the byte right after the magic.
    wholeRun[twintilt::Replay::kMagic.size()] = static_cast<char>(twintilt::Replay::kWholeRunFormat);
    const std::filesystem::path wholeRunFile = scratch / "whole-run.ttreplay";
    std::ofstream(wholeRunFile, std::ios::binary) << wholeRun;

    // The cases go from missing or surplus arguments through unreadable and foreign files to
    // replays that load but do not fit this program, its data or the leaderboard path.
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"", "which replay? give its file"},
        {"a.ttreplay b.ttreplay", "one replay file at a time"},
        {"--speed 2 " + Quote(File()), "unknown option \"--speed\""},
        {Quote(File()) + " --data", "--data needs a value"},
        {Quote((scratch / "missing.ttreplay").string()), "missing.ttreplay: cannot be read"},
        {Quote((scratch / "foreign.ttreplay").string()), "foreign.ttreplay: not a twintilt replay"},
        {Quote(olderFile), "recorded by twintilt 0.0.1"},
        {Quote(wholeRunFile.string()), "replay format 1 holds a whole run from the program's start"},
        {Quote(File()) + " --data " + Quote(otherData.string()), "recorded with other game data"},
        {Quote(otherData.string()), "data: is a folder, not a replay"},
        {"/dev/zero", "/dev/zero: not a twintilt replay"},
        {Quote(File()) + " --leaderboard " + Quote(typo.string()),
         typo.string() + ": no such leaderboard file"},
    };
    for (const auto& bad : cases) {
        const SimRun run = Run(bad.arguments);
        EXPECT_EQ(run.exitCode, 2) << bad.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(bad.says), std::string::npos) << bad.arguments << "\n" << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(typo)) << "a mistyped leaderboard is not created";
    EXPECT_EQ(ReadFile(wholeRunFile), wholeRun) << "a refused replay is left as it was";
}

// The recorded replay with its frames rewritten by `change`, saved with a fresh checksum as a
// forger would.
twintilt::Replay Rewritten(const twintilt::Replay& recorded,
                           const std::function<void(std::vector<ReplayFrame>&)>& change) {
    std::vector<ReplayFrame> frames;
    ReplayFrameReader reader({reinterpret_cast<const char*>(recorded.frames.data()), recorded.frames.size()});
    ReplayFrame frame;
    std::string error;
    while (reader.Next(frame, error)) frames.push_back(frame);
    // The loop stops on any false from Next; an empty error text tells the end of the frames from
    // a broken one.
    EXPECT_EQ(error, "");
    change(frames);
    twintilt::Replay forged = recorded;
    // The copy brings the old bytes along; they go before the writer fills the buffer, and the
    // count is taken from the writer so that it fits the new frames.
    forged.frames.clear();
    ReplayFrameWriter writer(forged.frames);
    for (const ReplayFrame& each : frames) writer.Add(each);
    forged.frameCount = writer.Count();
    return forged;
}

TEST_F(ReplayCommand, RefusesReplaysThatClaimMoreThanTheWindowRecorded) {
    std::string error;
    const std::optional<twintilt::Replay> honest = twintilt::Replay::Load(File(), error);
    ASSERT_TRUE(honest) << error;
    // Every frame a second long turns a short session into a long one.
    twintilt::Replay slow = Rewritten(*honest, [](std::vector<ReplayFrame>& frames) {
        for (ReplayFrame& frame : frames) frame.frameTime = 1.0f;
    });
    slow.score = 1900;
    const twintilt::Replay overrun = Rewritten(*honest, [](std::vector<ReplayFrame>& frames) {
        ReplayFrame still = frames.back();
        // The added frames repeat the last one without its touches and focus changes, so they
        // lengthen the replay by 600 frames without further taps.
        still.touches.clear();
        still.focusChanges.clear();
        frames.insert(frames.end(), 600, still);
    });

    const struct {
        std::string name;
        twintilt::Replay replay;
        std::string says;
    } cases[] = {
        {"slow", slow, "frame 0 has a frame time of 1 s, outside the 0 to 0.1 s the window records"},
        {"overrun", overrun, "it goes on after the end of its session"},
    };
    for (const auto& forged : cases) {
        const SimRun run = Run(Quote(Write(forged.name + ".ttreplay", forged.replay)) + " --data " +
                               Quote(kData.string()) + " --leaderboard " + Quote(Leaderboard()));
        EXPECT_EQ(run.exitCode, 2) << forged.name << "\n" << run.output;
        EXPECT_NE(run.output.find(forged.says), std::string::npos) << forged.name << "\n" << run.output;
        // This rules out "not verified" as well: a refused replay gets no verdict at all.
        EXPECT_EQ(run.output.find("verified"), std::string::npos) << forged.name << "\n" << run.output;
    }
}

}  // namespace
}  // namespace twintilt::testing
