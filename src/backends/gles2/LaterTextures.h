#pragma once

#include "backends/gles2/GlTexture.h"
#include "backends/gles2/GlyphAtlas.h"

namespace twintilt {

// The renderer's own textures that the first frame does not show (the text glyphs, the gauge fill
// and the spiral of the transitions): made one a frame after it, or at once when something draws
// with one sooner, so the first frame waits for none of them.
class LaterTextures {
public:
    // Makes the next texture not made yet; false once all are.
    bool MakeNext();

    [[nodiscard]] const GlyphAtlas& Glyphs();
    [[nodiscard]] const GlTexture& GaugeFill();
    [[nodiscard]] const GlTexture& Spiral();

private:
    GlyphAtlas glyphs;
    GlTexture gaugeFill, spiral;
    bool glyphsMade = false, gaugeFillMade = false, spiralMade = false;
};

}  // namespace twintilt
