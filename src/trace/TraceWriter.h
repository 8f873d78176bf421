#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace twintilt {

// Writes the `sim` trace: one JSON object per line with "frame", "time" (real seconds since
// start-up) and "type", flushed as it goes so a long run can be followed live. Writes nothing
// when it has no stream. The first failed write or flush is kept, and nothing is written after it,
// so the caller can stop and report it instead of succeeding with a lost trace.
class TraceWriter {
public:
    TraceWriter() = default;
    explicit TraceWriter(std::FILE* stream) : out(stream) {}

    void SetClock(long frame, double realTime) {
        currentFrame = frame;
        currentTime = realTime;
    }
    [[nodiscard]] bool IsOpen() const { return out != nullptr; }
    // Why the trace could not be written, or empty while every line has been.
    [[nodiscard]] const std::string& Failure() const { return failure; }

    // `fields` holds the keys beside frame, time and type.
    void Write(const char* type, nlohmann::json fields);

private:
    std::FILE* out = nullptr;
    long currentFrame = 0;
    double currentTime = 0.0;
    std::string failure;
};

}  // namespace twintilt
