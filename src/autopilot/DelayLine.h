#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace twintilt {

// What was seen in each of the last frames, so that it can be recalled a fixed time later. It
// holds `frames` frames of up to `perFrame` items each; everything is reserved when it is built,
// so pushing and recalling never allocate.
template <typename T>
class DelayLine {
public:
    DelayLine(std::size_t frames, std::size_t perFrame)
        : items(std::max<std::size_t>(frames, 1) * perFrame),
          times(std::max<std::size_t>(frames, 1), 0.0),
          counts(std::max<std::size_t>(frames, 1), 0),
          perFrameCapacity(perFrame) {}

    // Keeps what was seen at `time` (seconds, never decreasing); the oldest frame gives way.
    void Push(double time, const std::vector<T>& seen) {
        const std::size_t count = std::min(seen.size(), perFrameCapacity);
        std::copy_n(seen.begin(), count,
                    items.begin() + static_cast<std::ptrdiff_t>(head * perFrameCapacity));
        times[head] = time;
        counts[head] = count;
        head = (head + 1) % times.size();
        filled = std::min(filled + 1, times.size());
    }

    // The newest frame seen at or before `time` into `out` (reserved by the caller for `perFrame`
    // items); empty when nothing that old is kept.
    void Recall(double time, std::vector<T>& out) const {
        out.clear();
        for (std::size_t age = 1; age <= filled; ++age) {
            const std::size_t slot = (head + times.size() - age) % times.size();
            if (times[slot] > time) continue;
            const auto first = items.begin() + static_cast<std::ptrdiff_t>(slot * perFrameCapacity);
            out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(counts[slot]));
            return;
        }
    }

private:
    std::vector<T> items;
    std::vector<double> times;
    std::vector<std::size_t> counts;
    std::size_t perFrameCapacity;
    std::size_t head = 0;
    std::size_t filled = 0;
};

}  // namespace twintilt
