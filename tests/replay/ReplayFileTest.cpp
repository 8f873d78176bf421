/*
 * Tests the replay format at two levels: the frame stream that ReplayFrameWriter appends to a byte
 * vector and ReplayFrameReader reads back, and the whole file that Replay::Encode and
 * Replay::Decode handle. VariedFrames supplies the seven frames both levels use, and SampleReplay
 * wraps them in a replay with its other values filled in. The refusal test spoils that sample in
 * several ways and checks the reason Decode gives. Damage to encoded bytes breaks the checksum;
 * damage done before encoding gets a fitting checksum, so a later check has to find it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "replay/ReplayBytes.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFrames.h"

namespace twintilt::testing {
namespace {

ReplayFrame Frame(float dt, std::vector<Touch> touches = {}, std::uint64_t keys = 0,
                  Vector3 gravity = {0.0f, -1.0f, 0.0f}) {
    ReplayFrame frame;
    frame.frameTime = dt;
    frame.screenWidth = 1280;
    frame.screenHeight = 720;
    frame.hasGyroscope = true;
    frame.gravity = gravity;
    frame.acceleration = gravity;
    frame.keysHeld = keys;
    frame.touches = std::move(touches);
    return frame;
}

void ExpectSame(const ReplayFrame& read, const ReplayFrame& written, std::size_t index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    // Compared bit for bit, because == would take 0.0 and -0.0 for equal.
    EXPECT_EQ(std::memcmp(&read.frameTime, &written.frameTime, sizeof(float)), 0);
    EXPECT_EQ(read.screenWidth, written.screenWidth);
    EXPECT_EQ(read.screenHeight, written.screenHeight);
    EXPECT_EQ(read.hasGyroscope, written.hasGyroscope);
    EXPECT_EQ(read.gravity, written.gravity);
    EXPECT_EQ(read.acceleration, written.acceleration);
    EXPECT_EQ(read.keysHeld, written.keysHeld);
    // Stops this helper when the counts differ, because the loop below indexes both lists by the
    // same t.
    ASSERT_EQ(read.touches.size(), written.touches.size());
    for (std::size_t t = 0; t < read.touches.size(); ++t) {
        EXPECT_EQ(read.touches[t].fingerId, written.touches[t].fingerId);
        EXPECT_EQ(read.touches[t].phase, written.touches[t].phase);
        EXPECT_EQ(read.touches[t].position, written.touches[t].position);
    }
    EXPECT_EQ(read.focusChanges, written.focusChanges);
}

// Frames in which every field changes, stays or comes back, so each change flag is exercised.
std::vector<ReplayFrame> VariedFrames() {
    std::vector<ReplayFrame> frames;
    frames.push_back(Frame(1.0f / 60.0f));
    frames.push_back(Frame(1.0f / 60.0f, {{0, TouchPhase::Began, {100.5f, 200.25f}}}));
    frames.push_back(
        Frame(0.0171f, {{0, TouchPhase::Moved, {101.0f, 199.0f}}, {7, TouchPhase::Began, {1200.0f, 30.0f}}}));
    frames.push_back(Frame(0.0171f, {{0, TouchPhase::Ended, {101.0f, 199.0f}}}, 1u << 3));
    // The frame time of 0.1 here and of 0 in the flat frame are the two ends of the range Decode
    // accepts.
    ReplayFrame resized = Frame(0.1f, {}, 1u << 3, {0.42f, -0.9f, 0.1f});
    resized.screenWidth = 1920;
    resized.screenHeight = 1080;
    resized.focusChanges = {false, true};
    frames.push_back(resized);
    ReplayFrame flat = Frame(0.0f);
    flat.hasGyroscope = false;
    frames.push_back(flat);
    frames.push_back(Frame(1.0f / 60.0f, {{-3, TouchPhase::Canceled, {-5.0f, 5000.0f}}}));
    return frames;
}

Replay SampleReplay() {
    Replay replay;
    replay.gameVersion = "1.2.3";
    replay.dataFingerprint = 0x0123456789abcdefull;
    // The largest unsigned 64-bit value, 2^64 - 1, so a seed cut to fewer bits on the way would
    // show.
    replay.seed = 18446744073709551615ull;
    replay.offline = false;
    replay.settings = {{"music", 0}, {"tutorialDone", 1}, {"vibration", std::nullopt}};
    replay.score = 2465;
    // The writer appends straight to replay.frames, and its count is stored once all frames are
    // added; Decode refuses a replay in which the two disagree.
    ReplayFrameWriter writer(replay.frames);
    for (const ReplayFrame& frame : VariedFrames()) writer.Add(frame);
    replay.frameCount = writer.Count();
    return replay;
}

std::string Bytes(const Replay& replay) {
    const std::vector<std::uint8_t> bytes = replay.Encode();
    return {bytes.begin(), bytes.end()};
}

// A whole run as the first format stored it, checksum and all.
std::string WholeRunBytes() {
    std::vector<std::uint8_t> bytes(Replay::kMagic.begin(), Replay::kMagic.end());
    ByteWriter out(bytes);
    out.U32(Replay::kWholeRunFormat);
    out.Text("0.9.0");
    out.U64(0x0123456789abcdefull);
    out.U64(7);
    out.U8(0);
    out.U32(0);  // settings
    out.U32(2);  // report answers
    out.U8(1);
    out.U8(1);
    out.U32(2);  // session
    out.I64(2465);
    out.U32(0);
    out.U64(0);
    // The hash covers everything from the magic on, and is computed before its own bytes are
    // appended.
    out.U64(Fnv1a({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    return {bytes.begin(), bytes.end()};
}

TEST(ReplayFrames, ReadBackExactlyAsWritten) {
    const std::vector<ReplayFrame> written = VariedFrames();
    std::vector<std::uint8_t> body;
    ReplayFrameWriter writer(body);
    for (const ReplayFrame& frame : written) writer.Add(frame);

    ReplayFrameReader reader({reinterpret_cast<const char*>(body.data()), body.size()});
    ReplayFrame read;
    std::string error;
    for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_TRUE(reader.Next(read, error)) << error;
        ExpectSame(read, written[i], i);
    }
    // At the end of the data Next returns false just as it does on damage; the empty error is what
    // tells the two apart.
    EXPECT_FALSE(reader.Next(read, error));
    EXPECT_EQ(error, "");
}

TEST(ReplayFrames, AnUnchangedFrameTakesOneByte) {
    std::vector<std::uint8_t> body;
    ReplayFrameWriter writer(body);
    writer.Add(Frame(1.0f / 60.0f));
    const std::size_t first = body.size();
    writer.Add(Frame(1.0f / 60.0f));
    // The size after the first frame is the baseline, since that frame has no earlier one to
    // equal; repeating it may then cost a single byte.
    EXPECT_EQ(body.size(), first + 1);
}

TEST(ReplayFile, KeepsEverythingThroughEncoding) {
    const Replay written = SampleReplay();
    std::string error;
    const std::optional<Replay> read = Replay::Decode(Bytes(written), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->gameVersion, written.gameVersion);
    EXPECT_EQ(read->dataFingerprint, written.dataFingerprint);
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->offline, written.offline);
    ASSERT_EQ(read->settings.size(), 3u);
    EXPECT_EQ(read->settings[1].key, "tutorialDone");
    EXPECT_EQ(read->settings[1].value, 1);
    EXPECT_EQ(read->settings[2].value, std::nullopt);
    EXPECT_EQ(read->score, 2465);
    EXPECT_EQ(read->frameCount, written.frameCount);
    EXPECT_EQ(read->frames, written.frames);
}

TEST(ReplayFile, RefusesForeignAndDamagedFiles) {
    const std::string good = Bytes(SampleReplay());
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string newer = good;
    // The format number follows the magic, and the checksum is left as it was. The expected
    // message still names format 9, so the format is judged before the checksum.
    newer[Replay::kMagic.size()] = 9;
    Replay miscounted = SampleReplay();
    // Encode writes a checksum that matches the wrong count, so only counting the frames reveals
    // it.
    miscounted.frameCount += 1;
    Replay stalled = SampleReplay();
    {
        // A second writer appends seven more frames and then the 0.11 s one to the seven already
        // there, which makes the long one frame 14, counting from 0.
        ReplayFrameWriter writer(stalled.frames);
        for (const ReplayFrame& frame : VariedFrames()) writer.Add(frame);
        writer.Add(Frame(0.11f));
        stalled.frameCount += writer.Count();
    }
    Replay brokenFrame = SampleReplay();
    // The stray byte is read as the start of frame 7, and frameCount goes up with it so that the
    // count is not what gets refused.
    brokenFrame.frames.push_back(0x80);  // a field no version writes
    ++brokenFrame.frameCount;

    const struct {
        const char* name;
        std::string bytes;
        // A piece of the message is enough, as find looks for it anywhere in the error.
        const char* says;
    } cases[] = {
        {"empty", "", "not a twintilt replay"},
        {"foreign", "PK\x03\x04 some archive", "not a twintilt replay"},
        {"settings file", "tutorialDone=1\n", "not a twintilt replay"},
        {"magic only", std::string(Replay::kMagic), "ends early"},
        {"cut short", good.substr(0, good.size() - 3), "checksum"},
        {"one bit flipped", flipped, "checksum"},
        {"another format", newer, "format 9"},
        {"a whole run of the first format", WholeRunBytes(),
         "replay format 1 holds a whole run from the program's start, which this version no longer re-runs"},
        {"a whole run, by its recording version", WholeRunBytes(), "for twintilt 0.9.0 to re-run"},
        {"frame count wrong", Bytes(miscounted), "7 frames where 8 were recorded"},
        {"unknown frame field", Bytes(brokenFrame), "frame 7 has fields this version does not know"},
        {"frame longer than the window records", Bytes(stalled),
         "frame 14 has a frame time of 0.11 s, outside the 0 to 0.1 s the window records"},
    };
    for (const auto& bad : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Decode(bad.bytes, error)) << bad.name;
        EXPECT_NE(error.find(bad.says), std::string::npos) << bad.name << ": " << error;
    }
}

}  // namespace
}  // namespace twintilt::testing
