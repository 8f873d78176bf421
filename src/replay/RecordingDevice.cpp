#include "replay/RecordingDevice.h"

namespace twintilt {

RecordingDevice::RecordingDevice(Device& recorded) : inner(recorded), settings(recorded.Settings()) {
    frames.reserve(kReservedBytes);
}

float RecordingDevice::BeginFrame(Input& input, std::vector<bool>& focusChanges) {
    const std::size_t earlier = focusChanges.size();
    const float dt = inner.BeginFrame(input, focusChanges);
    frame.CopyFrom(dt, input);
    frame.focusChanges.assign(focusChanges.begin() + static_cast<std::ptrdiff_t>(earlier),
                              focusChanges.end());
    writer.Add(frame);
    return dt;
}

}  // namespace twintilt
