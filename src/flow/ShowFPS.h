#pragma once

#include <array>

#include "platform/Component.h"

namespace twintilt {

class TextMesh;

// Development-build readout of frame time, frame rate and screen resolution, refreshed every
// `updateInterval` seconds of real time. Other builds leave the text alone.
class ShowFPS : public Component {
public:
    TextMesh* debugFPS = nullptr;
    float updateInterval = 1.0f;  // seconds
    float lastInterval = 0.0f;    // real time of the last readout, seconds
    float frames = 0.0f;          // frames counted since the last readout

    void Start() override;
    void Update() override;

private:
    std::array<char, 96> line{};
};

}  // namespace twintilt
