#pragma once

#include <string>

#include "backends/gles2/GlTexture.h"

namespace twintilt {

// An off-screen colour texture that cameras render into. It has no depth buffer: the renderer
// orders by sorting order and never tests depth, and llvmpipe would clear one every frame.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)creates the buffers at this size; false with a reason when the driver refuses.
    [[nodiscard]] bool Create(int width, int height, std::string& error);
    void Bind() const;
    [[nodiscard]] const GlTexture& Color() const { return color; }
    [[nodiscard]] int Width() const { return color.Width(); }
    [[nodiscard]] int Height() const { return color.Height(); }

private:
    void Release();

    unsigned framebuffer = 0;
    GlTexture color;
};

}  // namespace twintilt
