/*
 * Plays a replay back through a headless device. The constructor loads the stored settings and
 * decodes the first frame; each BeginFrame then feeds the waiting frame to the base device,
 * decodes the one after it and lets the base class deliver the input. Reading one frame ahead lets
 * HasFrame tell, before a frame is begun, whether there is one.
 */
#include "replay/ReplayDevice.h"

#include <memory>

#include "platform/SettingsStore.h"

namespace twintilt {

namespace {

std::unique_ptr<SettingsStore> StoredAtStart(const Replay& replay) {
    auto settings = std::make_unique<MemorySettingsStore>();
    for (const Replay::Setting& setting : replay.settings) {
        // Keys recorded as not stored are left out, so the game finds them missing again.
        if (setting.value) settings->Set(setting.key, *setting.value);
    }
    return settings;
}

std::string_view View(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ReplayGameServices::ReplayGameServices(bool offline) : signInAnswer(!offline) {}

void ReplayGameServices::SignIn(std::function<void(bool success)> answer) {
    if (answer) answer(signInAnswer);
}

void ReplayGameServices::ReportScore(std::int64_t score, std::string_view,
                                     std::function<void(bool success)> answer) {
    reported.push_back(score);
    if (answer) answer(true);
}

// The reader keeps a view into replay.frames, so the replay must outlive this device.
ReplayDevice::ReplayDevice(const Replay& replay)
    : HeadlessDevice(StoredAtStart(replay)), reader(View(replay.frames)), services(replay.offline) {
    keepRecords = false;
    // Called in the body because next and damage are initialised after the reader.
    ReadNext();
}

void ReplayDevice::ReadNext() {
    ReplayFrame frame;
    if (reader.Next(frame, damage)) {
        next = std::move(frame);
    } else {
        next.reset();
    }
}

void FeedFrame(const ReplayFrame& frame, HeadlessDevice& device, std::uint64_t& keysHeld) {
    device.frameTime = frame.frameTime;
    device.screenWidth = frame.screenWidth;
    device.screenHeight = frame.screenHeight;
    device.hasGyroscope = frame.hasGyroscope;
    device.gravity = frame.gravity;
    device.acceleration = frame.acceleration;
    for (int key = 0; key < static_cast<int>(KeyCode::Count); ++key) {
        const std::uint64_t bit = std::uint64_t{1} << key;
        // Only keys that differ from the frame before are sent: held bits going from 0b01 to 0b11
        // call SetKey for key 1 alone. The shift needs KeyCode::Count to be at most 64.
        if ((frame.keysHeld & bit) != (keysHeld & bit))
            device.SetKey(static_cast<KeyCode>(key), frame.keysHeld & bit);
    }
    keysHeld = frame.keysHeld;
    for (const Touch& touch : frame.touches) device.QueueTouch(touch);
    for (const bool focus : frame.focusChanges) device.QueueFocusChange(focus);
}

float ReplayDevice::BeginFrame(Input& input, std::vector<bool>& focusChanges) {
    if (next) {
        FeedFrame(*next, *this, keysHeld);
        // Comes after feeding, since it overwrites next or empties it at the end or on damage.
        ReadNext();
    }
    return HeadlessDevice::BeginFrame(input, focusChanges);
}

}  // namespace twintilt
