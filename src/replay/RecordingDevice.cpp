/*
 * Forwards to the real device and copies each frame on its way to the engine; SessionSetUp drops
 * the earlier recording and starts a new one.
 */
#include "replay/RecordingDevice.h"

namespace twintilt {

RecordingDevice::RecordingDevice(Device& recorded) : inner(recorded), settings(recorded.Settings()) {}

float RecordingDevice::BeginFrame(Input& input, std::vector<bool>& focusChanges) {
    const std::size_t earlier = focusChanges.size();
    const float dt = inner.BeginFrame(input, focusChanges);
    frame.CopyFrom(dt, input);
    // Keeps only the changes this call appended.
    frame.focusChanges.assign(focusChanges.begin() + static_cast<std::ptrdiff_t>(earlier),
                              focusChanges.end());
    if (writer) writer->Add(frame);
    return dt;
}

void RecordingDevice::SessionSetUp(std::uint64_t seed) {
    inner.SessionSetUp(seed);
    hasSession = true;
    sessionSeed = seed;
    settings.StartOver();
    frames.clear();
    frames.reserve(kReservedBytes);
    writer.emplace(frames);
    // BeginFrame already ran for this frame without this writer, so its copy is added here.
    writer->Add(frame);
}

}  // namespace twintilt
