#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gles2/CellMerger.h"
#include "backends/gles2/GlProgram.h"
#include "backends/gles2/GlRenderTarget.h"
#include "backends/gles2/QuadBatch.h"
#include "backends/gles2/ScreenCover.h"
#include "backends/gles2/WaveReach.h"

namespace twintilt {

class GlTexture;
struct WaveValues;

// Draws a camera's picture to the screen, through the "wave" material or as it is, tile by tile.
// A ring's push and light depend only on where a pixel is and change smoothly across it, so they
// are worked out at a quarter of the resolution into a field texture (the game's rings are 0.09
// half view heights wide, 32 pixels on a screen 720 high, and linear filtering between texels 4
// pixels apart follows them closely), only around the tiles some ring reaches and only for the
// rings reaching each (llvmpipe spends most of a wave on that math);
// the screen pass then reads the picture displaced by the field there and copies it elsewhere.
// Tiles that later opaque drawing hides are left out.
class WavePass {
public:
    static constexpr int kFieldTexel = 4;  // screen pixels a field texel spans each way
    static constexpr int kTile = 16;       // screen pixels, a whole number of field texels
    static_assert(kTile % kFieldTexel == 0);
    // The largest push the field holds each way, in units of half the view height.
    static constexpr float kPushRange = 0.5f;

    [[nodiscard]] bool Init(std::string& error);
    // Works out the tiles for a screen of this size: the wave's rings, or none for a plain copy; tiles
    // `hidden` covers are left out. Only `drawn`, the drawn part of the picture, is read (what lies outside
    // is hidden).
    void Plan(const WaveValues* wave, int screenWidth, int screenHeight, const ScreenCover& hidden,
              const ScreenCover::Rect& drawn);
    // Renders the field when some ring reaches the screen; it binds the field's framebuffer, so
    // the screen is to be bound after it.
    void DrawField(QuadBatch& batch);
    // Draws the picture to the bound screen, unblended; `exact` when the picture has the screen's
    // size, so copies take the nearest texel. Leaves the program, the textures and their
    // filtering to be set afresh.
    void DrawScreen(const GlTexture& picture, bool exact, QuadBatch& batch);

private:
    // Waved tiles a push could take past the drawn part's edge keep their reads inside it; the
    // check costs llvmpipe much, so the others go without.
    enum Tile : unsigned { kCopied, kWaved, kWavedAtEdge, kHidden };
    struct FieldUniforms {
        int rings = -1, fades = -1, scale = -1;
    };
    struct ScreenUniforms {
        int view = -1, picture = -1, field = -1, fieldScale = -1, shift = -1, drawn = -1;
    };

    void PlanRings(const WaveValues* wave);
    [[nodiscard]] bool EnsureField(std::string& error);
    // Clip-space corners of the tiles [column0, column1) x [row0, row1) on a target showing
    // screen texture coordinates up to (uMax, vMax).
    [[nodiscard]] std::array<QuadVertex, 4> Tiles(const CellRect& r, float uMax, float vMax) const;

    std::array<GlProgram, WaveReach::kSlots> fieldPrograms;  // one per number of rings looked at
    std::array<FieldUniforms, WaveReach::kSlots> fieldUniforms;
    std::array<GlProgram, 2> screenPrograms;  // for kWaved and kWavedAtEdge tiles
    std::array<ScreenUniforms, 2> screenUniforms;
    GlProgram copyProgram;
    int copyView = -1;
    std::unique_ptr<GlRenderTarget> field;

    int width = 1, height = 1, columns = 0, rows = 0;
    float amplitude = 0.0f;
    ScreenCover::Rect drawn;
    std::optional<WaveReach> reach;
    std::vector<unsigned> rings;      // per tile, one bit per slot reaching it
    std::vector<unsigned> fieldRings;  // per tile, the rings of it and its neighbours
    std::vector<unsigned> tiles;      // per tile, a Tile
    bool anyWaved = false;
    CellMerger merger;
    struct FieldRect {
        unsigned rings = 0;
        std::array<QuadVertex, 4> corners;
    };
    std::vector<FieldRect> fieldRects;
};

}  // namespace twintilt
