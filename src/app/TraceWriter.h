#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace twintilt {

// Writes the `sim` trace: one JSON object per line with "frame", "time" (real seconds since
// start-up) and "type", flushed as it goes so a long run can be followed live. Writes nothing
// when it has no stream.
class TraceWriter {
public:
    TraceWriter() = default;
    explicit TraceWriter(std::FILE* stream) : out(stream) {}

    void SetClock(long frame, double realTime) {
        currentFrame = frame;
        currentTime = realTime;
    }
    [[nodiscard]] bool IsOpen() const { return out != nullptr; }

    // `fields` holds the keys beside frame, time and type.
    void Write(const char* type, nlohmann::json fields);

private:
    std::FILE* out = nullptr;
    long currentFrame = 0;
    double currentTime = 0.0;
};

}  // namespace twintilt
