/*
 * Draws a picture to the screen with ring waves pushing it about, spending the costly shader only
 * on the tiles that rings reach. Plan sorts the screen's tiles into hidden, copied and waved ones,
 * DrawField renders the rings into a coarser target, and DrawScreen copies the calm tiles and
 * draws the waved ones through that field. They run in this order after Init, sharing the tile
 * grid and `anyWaved`, which DrawField clears when there is no field to read. DrawScreen sets
 * neither target, viewport nor blending, while DrawField changes all three, so the caller has to
 * set them up in between.
 */
#include "backends/gles2/WavePass.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "backends/gles2/GlShaders.h"
#include "backends/gles2/GlTexture.h"
#include "platform/DrawList.h"

namespace twintilt {

namespace {

// PlanRings hands the wave's arrays over slot for slot, so both sides must count the same slots.
static_assert(WaveValues::kSlots == WaveReach::kSlots);

// Tiles already gives corners in clip coordinates, so the shared vertex shader gets a view that
// changes nothing.
constexpr std::array<float, 9> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

// The constant kPushRange is written into the shader source from the C++ value, so the shaders and
// the reach that Plan works out cannot drift apart. A failed build returns at once with `error`
// filled in by the build, leaving the later programs unbuilt.
bool WavePass::Init(std::string& error) {
    const std::string coding =
        "precision mediump float;\nconst float kPushRange = " + std::to_string(kPushRange) + ";\n" +
        GlShaders::kWaveCoding;
    // Program n is compiled for n + 1 rings, which is why DrawField picks its program with the
    // ring count less one.
    for (std::size_t n = 0; n < WaveReach::kSlots; ++n) {
        GlProgram& program = fieldPrograms[n];
        const std::string count = "#define kRings " + std::to_string(n + 1) + "\n";
        const std::string vertex = count + GlShaders::kWaveFieldVertex;
        const std::string fragment = count + coding + GlShaders::kWaveField;
        if (!program.Build("wave field", vertex.c_str(), fragment.c_str(), error)) return false;
        fieldUniforms[n] = {program.Uniform("uRings"), program.Uniform("uFades"), program.Uniform("uScale")};
    }
    for (std::size_t i = 0; i < screenPrograms.size(); ++i) {
        GlProgram& program = screenPrograms[i];
        // Program 1 is the variant for kWavedAtEdge tiles and program 0 the one for kWaved;
        // DrawScreen indexes them the same way.
        const std::string source = (i == 1 ? "#define kKeepToDrawn\n" : "") + coding + GlShaders::kWave;
        if (!program.Build(ShaderName(ShaderId::Wave), GlShaders::kVertex, source.c_str(), error))
            return false;
        screenUniforms[i] = {program.Uniform("uView"),       program.Uniform("uTexture"),
                             program.Uniform("uField"),      program.Uniform("uFieldScale"),
                             program.Uniform("uShift"),      program.Uniform("uDrawn")};
        // glUniform1i acts on the program in use, and a program keeps its uniforms, so setting the
        // texture units once here is enough: the picture on 0, the field on 1.
        program.Use();
        glUniform1i(screenUniforms[i].picture, 0);
        glUniform1i(screenUniforms[i].field, 1);
    }
    if (!copyProgram.Build("copy", GlShaders::kVertex, GlShaders::kOpaqueCopy, error)) return false;
    copyView = copyProgram.Uniform("uView");
    return true;
}

// Without a wave the slots keep their defaults and the amplitude is 0. Plan must have set the size
// first, as the aspect ratio is taken from it; its minimum of 1 keeps the division defined.
void WavePass::PlanRings(const WaveValues* wave) {
    WaveReach::Slots slots;
    amplitude = 0.0f;
    if (wave) {
        slots.positions = wave->positions;
        slots.radius = wave->radius;
        slots.sizes = wave->sizes;
        slots.actives = wave->actives;
        amplitude = wave->amplitude;
    }
    reach.emplace(slots, static_cast<float>(width) / static_cast<float>(height));
}

void WavePass::Plan(const WaveValues* wave, int screenWidth, int screenHeight, const ScreenCover& hidden,
                    const ScreenCover::Rect& drawnPart) {
    width = std::max(screenWidth, 1);
    height = std::max(screenHeight, 1);
    drawn = drawnPart;
    // Rounded up, so the last column and row may be partial tiles; their far edges are cut to the
    // screen wherever they are used.
    columns = (width + kTile - 1) / kTile;
    rows = (height + kTile - 1) / kTile;
    PlanRings(wave);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    rings.clear();
    tiles.clear();
    anyWaved = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x0 = column * kTile, y0 = row * kTile;
            const int x1 = std::min(x0 + kTile, width), y1 = std::min(y0 + kTile, height);
            // A mask with one bit for each ring slot that reaches the tile, measured in fractions
            // of the screen.
            const unsigned reaching = reach->Reaching(static_cast<float>(x0) / w, static_cast<float>(y0) / h,
                                                      static_cast<float>(x1) / w, static_cast<float>(y1) / h);
            rings.push_back(reaching);
            const bool covered = hidden.Covers(x0, y0, x1, y1);
            // Being covered wins over being waved, but the tile's rings were still recorded above,
            // since a visible neighbour's filtering may read the field there.
            tiles.push_back(covered ? kHidden : reaching == 0 ? kCopied : kWaved);
            anyWaved = anyWaved || (reaching != 0 && !covered);
        }
    }
    // A push moves a read by up to this many pixels plus the texel filtering takes in; past the
    // picture's own edges the texture clamps.
    const float shove = kPushRange * 128.0f / 127.0f * std::fabs(amplitude) * h + 1.0f;
    // A side of the drawn part counts only where it lies inside the screen: there a pushed read
    // could land on texels that were not drawn. One distance in pixels serves both axes, because
    // DrawScreen scales the horizontal shift by height / width.
    auto nearEdge = [&](int x0, int y0, int x1, int y1) {
        return (drawn.x0 > 0 && static_cast<float>(x0) - shove < static_cast<float>(drawn.x0)) ||
               (drawn.y0 > 0 && static_cast<float>(y0) - shove < static_cast<float>(drawn.y0)) ||
               (drawn.x1 < width && static_cast<float>(x1) + shove > static_cast<float>(drawn.x1)) ||
               (drawn.y1 < height && static_cast<float>(y1) + shove > static_cast<float>(drawn.y1));
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            unsigned& tile = tiles[static_cast<std::size_t>(row * columns + column)];
            const int x0 = column * kTile, y0 = row * kTile;
            if (tile == kWaved && nearEdge(x0, y0, std::min(x0 + kTile, width), std::min(y0 + kTile, height)))
                tile = kWavedAtEdge;
        }
    }
    // Filtering reads the field up to half a texel past a tile's edge, so each tile's field takes
    // in the rings of the tiles around it; the drawn tiles are among them.
    fieldRings.assign(rings.size(), 0u);
    // With nothing waved the field is not drawn, so the masks may stay 0.
    if (!anyWaved) return;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const unsigned own = rings[static_cast<std::size_t>(row * columns + column)];
            if (own == 0) continue;
            // Each tile's mask is spread to its eight neighbours. It reads `rings` and writes
            // `fieldRings`, so a ring spreads by one tile and no further: masks 1, 0, 0 in a row
            // become 1, 1, 0.
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c)
                    fieldRings[static_cast<std::size_t>(r * columns + c)] |= own;
            }
        }
    }
}

bool WavePass::EnsureField(std::string& error) {
    // Rounded up so that the field covers the whole screen: were kFieldTexel 4, a width of 1001
    // would take 251 texels, spanning 1004 pixels.
    const int fieldWidth = (width + kFieldTexel - 1) / kFieldTexel;
    const int fieldHeight = (height + kFieldTexel - 1) / kFieldTexel;
    if (field && field->Width() == fieldWidth && field->Height() == fieldHeight) return true;
    field = std::make_unique<GlRenderTarget>();
    if (field->Create(fieldWidth, fieldHeight, error)) return true;
    // Dropping the failed target makes the next call try again instead of matching its size.
    field.reset();
    return false;
}

std::array<QuadVertex, 4> WavePass::Tiles(const CellRect& r, float uMax, float vMax) const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float u0 = static_cast<float>(r.column0 * kTile) / w, v0 = static_cast<float>(r.row0 * kTile) / h;
    const float u1 = static_cast<float>(std::min(r.column1 * kTile, width)) / w;
    const float v1 = static_cast<float>(std::min(r.row1 * kTile, height)) / h;
    // Drawn where they sample from: texture coordinates (0..uMax, 0..vMax) fill the target.
    auto corner = [&](float u, float v) { return QuadVertex{u / uMax * 2.0f - 1.0f, v / vMax * 2.0f - 1.0f, u, v}; };
    return {corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1)};
}

void WavePass::DrawField(QuadBatch& batch) {
    std::string error;
    // The field is made only when some visible tile is waved, so a calm screen allocates nothing.
    // The error text is dropped, as the plain copy stands in for the effect.
    if (!anyWaved || !EnsureField(error)) {
        anyWaved = false;  // without a field the picture is copied as it is
        return;
    }
    // Quads still queued belong to the earlier target and state, so they go out before either
    // changes.
    batch.Flush();
    field->Bind();
    glViewport(0, 0, field->Width(), field->Height());
    glDisable(GL_BLEND);
    // The field's texels span several pixels each, so it reaches past the edge of a screen whose
    // size they do not divide.
    const float uMax = static_cast<float>(field->Width() * kFieldTexel) / static_cast<float>(width);
    const float vMax = static_cast<float>(field->Height() * kFieldTexel) / static_cast<float>(height);
    fieldRects.clear();
    unsigned reached = 0;
    for (const CellRect& r : merger.Merge(fieldRings, columns)) {
        // Texels no ring comes near are not drawn and keep what they held before. Waved tiles do
        // not read them, because their neighbours carry their rings too.
        if (r.label == 0) continue;
        // Quads name their rings in their colour, so one draw takes every quad of as many rings.
        FieldRect& rect = fieldRects.emplace_back(FieldRect{r.label, Tiles(r, uMax, vMax)});
        for (QuadVertex& corner : rect.corners) corner.r = static_cast<float>(r.label);
        reached |= r.label;
    }
    // Puts rectangles with equally many rings side by side, so each program is used for one run.
    // Masks 1, 3 and 2 sort so that 1 and 2 share the first program and 3 takes the second.
    std::sort(fieldRects.begin(), fieldRects.end(), [](const FieldRect& a, const FieldRect& b) {
        return std::popcount(a.rings) < std::popcount(b.rings);
    });
    std::array<float, WaveReach::kSlots * 4> ringValues{};
    std::array<float, WaveReach::kSlots> fades{};
    for (unsigned slot = 0; slot < WaveReach::kSlots; ++slot) {
        // Slots that no rectangle names stay zero, and no quad's mask points at them.
        if ((reached & (1u << slot)) == 0) continue;
        const WaveReach::ShaderRing ring = reach->ForShader(slot);
        ringValues[slot * 4] = ring.x;
        ringValues[slot * 4 + 1] = ring.y;
        ringValues[slot * 4 + 2] = ring.inverseWidth;
        ringValues[slot * 4 + 3] = ring.radiusInWidths;
        fades[slot] = ring.fade;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The inner loop moves `first` on; it takes at least one rectangle each time, since the first
    // one matches its own count.
    for (std::size_t first = 0; first < fieldRects.size();) {
        const int count = std::popcount(fieldRects[first].rings);
        // Only live rings reach a tile, so the program for this many needs no check of its own.
        const auto index = static_cast<std::size_t>(count - 1);
        const FieldUniforms& uniforms = fieldUniforms[index];
        fieldPrograms[index].Use();
        glUniform4fv(uniforms.rings, WaveReach::kSlots, ringValues.data());
        glUniform1fv(uniforms.fades, WaveReach::kSlots, fades.data());
        glUniform2f(uniforms.scale, 2.0f * aspect, 2.0f);
        for (; first < fieldRects.size() && std::popcount(fieldRects[first].rings) == count; ++first)
            batch.Add(fieldRects[first].corners);
        batch.Flush();
    }
}

void WavePass::DrawScreen(const GlTexture& picture, bool exact, QuadBatch& batch) {
    batch.Flush();
    if (!anyWaved) {
        // When the field could not be made, tiles are still marked as waved. Neither loop below
        // would draw them then, leaving holes, so they become copies before merging.
        for (unsigned& tile : tiles) tile = (tile == kWaved || tile == kWavedAtEdge) ? kCopied : tile;
    }
    const std::vector<CellRect>& rects = merger.Merge(tiles, columns);
    copyProgram.Use();
    glUniformMatrix3fv(copyView, 1, GL_FALSE, kIdentity.data());
    // At the screen's size a copy samples texel centres, where the nearest texel is what linear
    // filtering gives, only cheaper.
    picture.SetLinearFiltering(!exact);
    for (const CellRect& r : rects) {
        // Hidden tiles match neither this test nor the one for waved kinds, so they are left
        // undrawn.
        if (r.label == kCopied) batch.Add(Tiles(r, 1.0f, 1.0f));
    }
    batch.Flush();
    if (!anyWaved) return;
    // The rings move the picture by fractions of a texel: it is sampled linearly here.
    picture.SetLinearFiltering(true);
    field->Color().Bind(1);
    const float pictureWidth = static_cast<float>(picture.Width());
    const float pictureHeight = static_cast<float>(picture.Height());
    for (const unsigned kind : {kWaved, kWavedAtEdge}) {
        const std::size_t index = kind == kWaved ? 0 : 1;
        const ScreenUniforms& uniforms = screenUniforms[index];
        screenPrograms[index].Use();
        glUniformMatrix3fv(uniforms.view, 1, GL_FALSE, kIdentity.data());
        // Brings screen coordinates to the field's, undoing its overhang: 1001 / 1004 in the
        // example of a field 251 texels wide.
        glUniform2f(uniforms.fieldScale, static_cast<float>(width) / static_cast<float>(field->Width() * kFieldTexel),
                    static_cast<float>(height) / static_cast<float>(field->Height() * kFieldTexel));
        // Both parts are the same length in pixels: at 1600 by 900 and an amplitude of 0.01, x is
        // 0.005625 of the width and y 0.01 of the height, 9 pixels each.
        glUniform2f(uniforms.shift, amplitude * static_cast<float>(height) / static_cast<float>(width), amplitude);
        // The centres of the outermost texels drawn: linear filtering there reads nothing past them.
        glUniform4f(uniforms.drawn, (static_cast<float>(drawn.x0) + 0.5f) / pictureWidth,
                    (static_cast<float>(drawn.y0) + 0.5f) / pictureHeight,
                    (static_cast<float>(drawn.x1) - 0.5f) / pictureWidth,
                    (static_cast<float>(drawn.y1) - 0.5f) / pictureHeight);
        for (const CellRect& r : rects) {
            if (r.label == kind) batch.Add(Tiles(r, 1.0f, 1.0f));
        }
        batch.Flush();
    }
    // The field's unit is emptied before switching back, so its texture is not left bound when it
    // is next rendered to, and later code finds unit 0 active.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace twintilt
