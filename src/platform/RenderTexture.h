#pragma once

namespace twintilt {

// An off-screen colour target, in pixels. The engine names it by `id` when a camera first draws
// into it (backends keep their buffers by that id); one made at the screen's size follows the
// screen's size from then on.
struct RenderTexture {
    int width = 0;
    int height = 0;
    int depthBits = 16;
    int id = 0;
    bool followsScreen = false;
};

}  // namespace twintilt
