#pragma once

namespace twintilt {

// The GLSL ES 1.00 sources of the renderer: one vertex shader for every pass but the wave's field, and a
// fragment shader per kind of drawing. Colours are premultiplied throughout.
struct GlShaders {
    // uView maps world xy (or clip xy, with the identity) to clip space.
    static const char* const kVertex;
    // Textured quads tinted by the vertex colour; "fill flash" mixes _FillColor in by _FillPhase.
    static const char* const kSprite;
    // The sprite shader without the fill, for everything not flashing: llvmpipe draws a plain
    // texture-times-colour shader on a much faster path.
    static const char* const kPlainSprite;
    // The texture's colour at alpha 1, for copying an opaque picture: without the vertex colour
    // llvmpipe copies about a third faster.
    static const char* const kOpaqueCopy;
    // Untextured quads in the vertex colour, for pictures of one colour.
    static const char* const kSolid;
    // "black fade": _Color at opacity _Alpha over the whole view.
    static const char* const kBlackFade;
    // "pattern transition": _Color covers where the pattern (red channel) is below _Cutoff,
    // with a bright edge along the front.
    static const char* const kPattern;
    // "gauge": the bar of the pattern's alpha, lit in _Color where the pattern is below _Cutoff.
    static const char* const kGauge;
    // What the wave's two passes share: how the field texture stores a push and a light. Goes
    // before each of them, after the float precision and a definition of kPushRange.
    static const char* const kWaveCoding;
    // The field of up to 8 growing rings: their push and light at each point, from the kRings
    // rings each quad names; both sources must be preceded by a #define of kRings.
    static const char* const kWaveFieldVertex;
    static const char* const kWaveField;
    // "wave": the source image displaced by the field's push and lit by its light; with
    // kKeepToDrawn defined before it, reading only texels inside uDrawn.
    static const char* const kWave;
};

}  // namespace twintilt
