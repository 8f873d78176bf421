/*
 * Packs the input of each frame into a byte stream and unpacks it again, storing lasting state
 * only when it changes. CopyFrom takes a snapshot of the input, ReplayFrameWriter::Add writes a
 * byte of field flags followed by the flagged groups, and ReplayFrameReader::Next reads them in
 * the same order. Writer and reader each keep the previous frame's state, so frames have to be
 * read from the first one on, without skipping. Touches and focus changes belong to a single frame
 * and are not carried over.
 */
#include "app/replay/ReplayFrames.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/replay/ReplayBytes.h"
#include "platform/Device.h"

namespace twintilt {

namespace {

// These bits are stored in the recording, so renumbering one changes the meaning of existing
// files. kFirstFrame is 1 + 2 + 4 + 8 = 15 and kKnownFields adds 16 and 32 to make 63, which
// leaves 64 and 128 to be refused by the reader.
enum Field : std::uint8_t {
    kFrameTime = 1 << 0,
    kScreen = 1 << 1,
    kSensors = 1 << 2,
    kKeys = 1 << 3,
    kTouches = 1 << 4,
    kFocus = 1 << 5,
    kFirstFrame = kFrameTime | kScreen | kSensors | kKeys,
    kKnownFields = kFirstFrame | kTouches | kFocus,
};

// The window clamps every frame time it measures to this; a longer one was never recorded there.
constexpr float kLongestFrame = Device::kLongestFrame;
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

std::string Seconds(float seconds) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

// Compares bit patterns, not values: 0.0 and -0.0 count as a change, and a NaN equals an identical
// NaN. The re-run thus gets exactly the floats that were recorded.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

void WriteVector(ByteWriter& out, const Vector3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

// The named locals fix the reading order to that of WriteVector; as arguments of an ordinary
// function call the three reads could run in any order.
Vector3 ReadVector(ByteReader& in) {
    const float x = in.F32();
    const float y = in.F32();
    const float z = in.F32();
    return {x, y, z};
}

}  // namespace

// Fills everything but focusChanges, which keeps what it held before; the caller has to manage
// that list.
void ReplayFrame::CopyFrom(float dt, const Input& input) {
    frameTime = dt;
    screenWidth = input.screenWidth();
    screenHeight = input.screenHeight();
    hasGyroscope = input.supportsGyroscope();
    gravity = input.gravity();
    acceleration = input.acceleration();
    keysHeld = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        // Each held key sets the bit of its own number, so key 3 alone gives 8. The mask has room
        // for key numbers 0 to 63.
        if (input.GetKey(static_cast<KeyCode>(key))) keysHeld |= std::uint64_t{1} << key;
    }
    touches.assign(input.Touches().begin(), input.Touches().end());
}

void ReplayFrameWriter::Add(const ReplayFrame& frame) {
    std::uint8_t fields = 0;
    // The first frame has no predecessor to differ from, so it carries all four state groups and
    // gives the reader a full starting state.
    if (count == 0) {
        fields = kFirstFrame;
    } else {
        if (!SameBits(frame.frameTime, previous.frameTime)) fields |= kFrameTime;
        if (frame.screenWidth != previous.screenWidth || frame.screenHeight != previous.screenHeight)
            fields |= kScreen;
        if (frame.hasGyroscope != previous.hasGyroscope || !SameBits(frame.gravity, previous.gravity) ||
            !SameBits(frame.acceleration, previous.acceleration))
            fields |= kSensors;
        if (frame.keysHeld != previous.keysHeld) fields |= kKeys;
    }
    if (!frame.touches.empty()) fields |= kTouches;
    if (!frame.focusChanges.empty()) fields |= kFocus;

    ByteWriter out(bytes);
    // When nothing changed and there are no touches or focus changes, this byte is 0 and is the
    // whole frame.
    out.U8(fields);
    if (fields & kFrameTime) out.F32(frame.frameTime);
    if (fields & kScreen) {
        out.I32(frame.screenWidth);
        out.I32(frame.screenHeight);
    }
    if (fields & kSensors) {
        out.U8(frame.hasGyroscope ? 1 : 0);
        WriteVector(out, frame.gravity);
        WriteVector(out, frame.acceleration);
    }
    if (fields & kKeys) out.U64(frame.keysHeld);
    if (fields & kTouches) {
        out.U32(static_cast<std::uint32_t>(frame.touches.size()));
        for (const Touch& touch : frame.touches) {
            out.I32(touch.fingerId);
            out.U8(static_cast<std::uint8_t>(touch.phase));
            out.F32(touch.position.x);
            out.F32(touch.position.y);
        }
    }
    if (fields & kFocus) {
        out.U32(static_cast<std::uint32_t>(frame.focusChanges.size()));
        for (const bool focus : frame.focusChanges) out.U8(focus ? 1 : 0);
    }
    // Copied member by member to leave out the touches and focus changes, which are never compared
    // with the frame before.
    previous.frameTime = frame.frameTime;
    previous.screenWidth = frame.screenWidth;
    previous.screenHeight = frame.screenHeight;
    previous.hasGyroscope = frame.hasGyroscope;
    previous.gravity = frame.gravity;
    previous.acceleration = frame.acceleration;
    previous.keysHeld = frame.keysHeld;
    ++count;
}

// False means either the end or a bad frame; `error` is empty only at the end. After a bad frame
// `previous` and `frame` may be partly updated while `at` and `count` have not moved, so reading
// should not go on.
bool ReplayFrameReader::Next(ReplayFrame& frame, std::string& error) {
    error.clear();
    if (at == bytes.size()) return false;
    ByteReader in(bytes.substr(at));
    const std::string where = "frame " + std::to_string(count);
    const std::uint8_t fields = in.U8();
    // Unknown bits are refused because the length of their data is unknown too. A first frame
    // flagged 7 is refused as well: it lacks the keys, and there is no earlier state to take them
    // from.
    if ((fields & ~kKnownFields) != 0 || (count == 0 && (fields & kFirstFrame) != kFirstFrame)) {
        error = where + " has fields this version does not know";
        return false;
    }
    if (fields & kFrameTime) previous.frameTime = in.F32();
    if (fields & kScreen) {
        previous.screenWidth = in.I32();
        previous.screenHeight = in.I32();
    }
    if (fields & kSensors) {
        previous.hasGyroscope = in.U8() != 0;
        previous.gravity = ReadVector(in);
        previous.acceleration = ReadVector(in);
    }
    if (fields & kKeys) previous.keysHeld = in.U64();
    frame.frameTime = previous.frameTime;
    frame.screenWidth = previous.screenWidth;
    frame.screenHeight = previous.screenHeight;
    frame.hasGyroscope = previous.hasGyroscope;
    frame.gravity = previous.gravity;
    frame.acceleration = previous.acceleration;
    frame.keysHeld = previous.keysHeld;
    frame.touches.clear();
    frame.focusChanges.clear();
    if (fields & kTouches) {
        const std::uint32_t touches = in.U32();
        // The count comes from the file, so the loop also stops once the bytes run out; a huge
        // count in a short file cannot keep it spinning.
        for (std::uint32_t i = 0; i < touches && !in.Failed(); ++i) {
            Touch touch;
            touch.fingerId = in.I32();
            const std::uint8_t phase = in.U8();
            touch.position.x = in.F32();
            touch.position.y = in.F32();
            // Tested before the cast, so no Touch ever holds a phase outside the enum.
            if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled)) {
                error = where + " has a touch in an unknown phase";
                return false;
            }
            touch.phase = static_cast<TouchPhase>(phase);
            frame.touches.push_back(touch);
        }
    }
    if (fields & kFocus) {
        const std::uint32_t changes = in.U32();
        for (std::uint32_t i = 0; i < changes && !in.Failed(); ++i)
            frame.focusChanges.push_back(in.U8() != 0);
    }
    if (in.Failed()) {
        error = where + " ends early";
        return false;
    }
    // The isfinite test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(frame.frameTime) || frame.frameTime < 0.0f || frame.frameTime > kLongestFrame) {
        error = where + " has a frame time of " + Seconds(frame.frameTime) + " s, outside the 0 to " +
                Seconds(kLongestFrame) + " s the window records";
        return false;
    }
    if (frame.screenWidth <= 0 || frame.screenHeight <= 0) {
        error = where + " has an impossible screen size";
        return false;
    }
    // `in` began at the old `at`, so its position is the length of this frame. The step is taken
    // only once every check has passed.
    at += in.Position();
    ++count;
    return true;
}

}  // namespace twintilt
