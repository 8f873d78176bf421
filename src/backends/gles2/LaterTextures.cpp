/*
 * Builds each texture on first use, behind a flag that its getter sets. MakeNext calls the first
 * getter whose flag is still unset, so a texture already drawn with is not made twice.
 */
#include "backends/gles2/LaterTextures.h"

#include "backends/procedural/PatternArt.h"

namespace twintilt {

bool LaterTextures::MakeNext() {
    if (!glyphsMade) {
        static_cast<void>(Glyphs());
    } else if (!gaugeFillMade) {
        static_cast<void>(GaugeFill());
    } else if (!spiralMade) {
        static_cast<void>(Spiral());
    } else {
        // The call that makes the last texture still returns true; false comes from the call after
        // it.
        return false;
    }
    return true;
}

const GlyphAtlas& LaterTextures::Glyphs() {
    if (!glyphsMade) glyphs.Build();
    glyphsMade = true;
    return glyphs;
}

const GlTexture& LaterTextures::GaugeFill() {
    if (!gaugeFillMade) gaugeFill.Upload(PatternArt::GaugeFill(256, 64));
    gaugeFillMade = true;
    return gaugeFill;
}

const GlTexture& LaterTextures::Spiral() {
    if (!spiralMade) spiral.Upload(PatternArt::Spiral(512));
    spiralMade = true;
    return spiral;
}

}  // namespace twintilt
