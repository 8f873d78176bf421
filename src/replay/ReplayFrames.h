#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vector3.h"
#include "platform/Input.h"

namespace twintilt {

// What the device handed the engine in one frame: everything a re-run needs to see the same game.
struct ReplayFrame {
    float frameTime = 0.0f;  // raw seconds, before the engine's scaling and limits
    int screenWidth = 0;
    int screenHeight = 0;
    bool hasGyroscope = false;
    Vector3 gravity;
    Vector3 acceleration;
    std::uint64_t keysHeld = 0;  // bit n: KeyCode n
    std::vector<Touch> touches;
    std::vector<bool> focusChanges;

    void CopyFrom(float dt, const Input& input);
};

// Appends frames to a replay's body, writing only the fields that changed since the frame before.
class ReplayFrameWriter {
public:
    explicit ReplayFrameWriter(std::vector<std::uint8_t>& body) : bytes(body) {}

    void Add(const ReplayFrame& frame);
    [[nodiscard]] std::uint32_t Count() const { return count; }

private:
    std::vector<std::uint8_t>& bytes;
    ReplayFrame previous;
    std::uint32_t count = 0;
};

// Reads the frames of a replay's body in order.
class ReplayFrameReader {
public:
    explicit ReplayFrameReader(std::string_view body) : bytes(body) {}

    // The next frame into `frame`; false with `error` set when the body is damaged, false with
    // `error` empty when no frame is left.
    bool Next(ReplayFrame& frame, std::string& error);
    [[nodiscard]] std::uint32_t Read() const { return count; }

private:
    std::string_view bytes;
    std::size_t at = 0;
    ReplayFrame previous;
    std::uint32_t count = 0;
};

}  // namespace twintilt
