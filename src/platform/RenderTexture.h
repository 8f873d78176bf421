#pragma once

namespace twintilt {

// An off-screen colour and depth target, in pixels. The Device gives it a backend handle when it
// first renders into it.
struct RenderTexture {
    int width = 0;
    int height = 0;
    int depthBits = 16;
    int handle = 0;
};

}  // namespace twintilt
