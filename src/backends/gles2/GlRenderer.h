#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/gles2/ArtCache.h"
#include "backends/gles2/FillSaving.h"
#include "backends/gles2/GlProgram.h"
#include "backends/gles2/GlRenderTarget.h"
#include "backends/gles2/GlyphAtlas.h"
#include "backends/gles2/LaterTextures.h"
#include "backends/gles2/PictureQuads.h"
#include "backends/gles2/QuadBatch.h"
#include "backends/gles2/ScreenCover.h"
#include "backends/gles2/WavePass.h"
#include "core/Color.h"
#include "core/Vector2.h"

namespace twintilt {

struct DrawList;
struct DrawPass;
struct DrawPlacement;
struct DrawRecord;

// Draws a frame's draw list with OpenGL ES 2, pass by pass: pictures, skeletal characters, text
// and particles in the list's order, through the content shaders with the values each record
// carries, and post effects copying a camera's target to the screen. The art comes from the
// procedural painters; what is left out to spare a software renderer's fill, FillSaving decides.
// Texture handles 1 and 2 of the shaders are the gauge fill and the spiral; other handles fall
// back to the shader's own pattern. Needs the GL context current for its whole life.
class GlRenderer {
public:
    static constexpr int kGaugeFillTexture = 1;
    static constexpr int kSpiralTexture = 2;

    [[nodiscard]] bool Init(std::string& error);
    // Starts a frame on a screen of this size, black until something covers it.
    void BeginFrame(long frameNumber, int screenWidth, int screenHeight);
    void Render(const DrawList& list);
    // Sends what is still batched to the driver: the frame is on the screen when that is swapped.
    void FinishFrame();

private:
    struct Target {
        std::unique_ptr<GlRenderTarget> buffers;
        bool followsScreen = false;  // made at the screen's size: kept at it when the window resizes
        bool clearedOpaque = false;  // cleared at alpha 1 this frame, so opaque all over
        ScreenCover::Rect drawn;     // the part drawn this frame, in pixels from the bottom left
    };
    struct SpriteUniforms {
        int view = -1, texture = -1, fillColor = -1, fillPhase = -1;
    };
    struct PatternUniforms {
        int view = -1, pattern = -1, color = -1, cutoff = -1, alpha = -1, edge = -1;
    };

    void Use(const GlProgram& program, int viewUniform, unsigned texture);
    // The sprite program with this fill, or the plain one when nothing is filled.
    void UseSprite(unsigned texture, Color fill, float phase);
    void SetFill(Color color, float phase);
    // Draws now every frame of the collections the scene's sprites use, so play never waits.
    void Warm(const DrawList& list);
    void RenderCamera(std::size_t pass);
    void DrawTexture(const DrawPass& copy);
    // Binds the pass's render target, or the screen for a pass without one.
    Target* BindTarget(const DrawPass& pass);
    void BindScreen();
    // Clears the screen to black before its first drawing of the frame, unless that drawing sets
    // every pixel anyway (llvmpipe spends more on a clear than on a camera's target).
    void PrepareScreen(bool drawingCoversIt);

    void Draw(const DrawRecord& record);
    struct Flash {
        Color color = Color::White();
        float phase = 0.0f;  // 0 or below: no flash
    };
    // What the "fill flash" shader would fill the record's picture with.
    [[nodiscard]] static Flash FlashOf(const DrawRecord& record);
    void DrawPicture(const DrawRecord& record);
    // A frame drawn as its shapes, leaving out what lies off the view.
    void DrawShapes(const DrawPlacement& placement, const ArtCache::Entry& entry, Vector2 scale, Color color,
                    Flash flash);
    // Fills the target with the plain inside of `mesh` instead of drawing its first groups, when
    // that leaves the same picture; returns whether it did.
    bool ClearToInside(const SketchMesh& mesh, const DrawPlacement& placement, Vector2 ex, Vector2 ey,
                       Color color);
    // The visible parts of `art` on a quad of half size (hx, hy) centred on the object, mirrored
    // left to right when `flipX`.
    void AddVisible(const DrawPlacement& placement, const ArtCache::Entry& art, float hx, float hy,
                    bool flipX, Color color);
    void AddRects(const std::vector<UvRect>& rects, const UvRect& area, const DrawPlacement& placement,
                  float hx, float hy, bool flipX, Color color);
    // Blending is on for everything but opaque parts of sprites drawn in an opaque colour.
    void Blend(bool on);
    void DrawCharacter(const DrawRecord& record);
    void DrawGauge(const DrawRecord& record);
    void DrawText(const DrawRecord& record);
    void DrawParticles(const DrawRecord& record);
    void DrawOverlay(const DrawRecord& record);
    // What the cameras after the last one drawn this frame draw over the screen opaquely.
    [[nodiscard]] const ScreenCover& LaterCover();
    // Draws only what can reach the screen of a target shown on it as it is: a scissor leaves
    // out the bars later cameras draw over it from edge to edge.
    void LimitToOpenBand(Target& target);
    // The sprite program for the record's shader, or the solid one for a picture of one colour;
    // returns the colour to draw `color` in.
    Color UsePictureFor(const DrawRecord& record, const ArtCache::Entry& entry, Color color);
    [[nodiscard]] const GlTexture& PatternTexture(int handle, int fallback);

    GlProgram spriteProgram, plainProgram, solidProgram, blackFadeProgram, patternProgram, gaugeProgram;
    int solidView = -1;
    SpriteUniforms spriteUniforms, plainUniforms;
    PatternUniforms blackFadeUniforms, patternUniforms, gaugeUniforms;

    QuadBatch batch;
    ArtCache art;
    LaterTextures later;
    GlTexture white, dot;
    std::unordered_map<int, Target> targets;  // by the engine's target ids
    WavePass wave;
    FillSaving::LaterCover cover;
    const DrawList* frame = nullptr;        // the list being drawn
    std::optional<std::size_t> lastCamera;  // the camera pass drawn last this frame

    View view;
    const GlProgram* currentProgram = nullptr;
    unsigned currentTexture = 0;
    Color currentFillColor = Color::White();
    float currentFillPhase = 0.0f;
    bool blending = true;
    // The colour the camera being drawn cleared its target to, while nothing is drawn over it.
    std::optional<Color> clearedTo;
    int screenWidth = 1;
    int screenHeight = 1;
    bool warmed = false;
    bool screenClearPending = false;
};

}  // namespace twintilt
