#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/gles2/ArtCache.h"
#include "backends/gles2/GlProgram.h"
#include "backends/gles2/GlRenderTarget.h"
#include "backends/gles2/GlyphAtlas.h"
#include "backends/gles2/QuadBatch.h"
#include "backends/gles2/RenderList.h"
#include "backends/gles2/ScreenCover.h"
#include "backends/gles2/WavePass.h"
#include "core/Color.h"
#include "core/Vector2.h"

namespace twintilt {

class Camera;
class Material;
struct Placement;
class MeshRenderer;
class ParticleSystem;
class PropertyBlock;
class Renderer;
class Scene;
class SkeletonAnimation;
class Sprite;
class TextMesh;
class Transform;
struct RenderTexture;

// Draws the scene with OpenGL ES 2 through each camera: sprites, skeletal characters, text and
// particles in sorting order, with the content shaders ("wave", "black fade", "pattern
// transition", "gauge", "fill flash") reading each renderer's property block over its material's
// properties. The art comes from the procedural painters. Texture handles 1 and 2 of the
// shaders are the gauge fill and the spiral; other handles fall back to the shader's own
// pattern. Needs the GL context current for its whole life.
class GlRenderer {
public:
    static constexpr int kGaugeFillTexture = 1;
    static constexpr int kSpiralTexture = 2;

    [[nodiscard]] bool Init(std::string& error);
    // Starts a frame on a screen of this size, black until something covers it.
    void BeginFrame(long frame, int screenWidth, int screenHeight);
    void RenderCamera(Scene& scene, Camera& camera);
    void DrawTexture(const RenderTexture& source, const Material& material);
    // Draws every frame of the collections the scene's sprites use, a share each frame from now
    // on, so play seldom waits.
    void Warm(const Scene& scene);
    // Sends what is still batched to the driver: the frame is on the screen when that is swapped.
    void FinishFrame();

private:
    struct Target {
        std::unique_ptr<GlRenderTarget> buffers;
        bool followsScreen = false;  // made at the screen's size: kept at it when the window resizes
        bool clearedOpaque = false;  // cleared at alpha 1 this frame, so opaque all over
        ScreenCover::Rect drawn;     // the part drawn this frame, in pixels from the bottom left
    };
    struct View {
        std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // column-major world (or clip) to clip
        [[nodiscard]] Vector2 ToClip(Vector2 world) const {
            return {matrix[0] * world.x + matrix[3] * world.y + matrix[6],
                    matrix[1] * world.x + matrix[4] * world.y + matrix[7]};
        }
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
    // Binds the camera's render target, or the screen for a camera without one.
    Target* BindTarget(Camera& camera);
    void BindScreen();
    // Clears the screen to black before its first drawing of the frame, unless that drawing sets
    // every pixel anyway (llvmpipe spends more on a clear than on a camera's target).
    void PrepareScreen(bool drawingCoversIt);
    [[nodiscard]] View CameraView(const Camera& camera) const;

    void Draw(Renderer& renderer);
    struct Flash {
        Color color = Color::White();
        float phase = 0.0f;  // 0 or below: no flash
    };
    // What the "fill flash" shader would fill the renderer's picture with.
    [[nodiscard]] static Flash FlashOf(const Renderer& renderer);
    void DrawSprite(const Sprite& sprite);
    // Whether the whole view lies within `radius` world units of `centre`.
    [[nodiscard]] bool ViewWithin(Vector2 centre, float radius) const;
    // A frame drawn as its shapes, leaving out what lies off the view.
    void DrawShapes(const Placement& placement, const ArtCache::Entry& entry, Vector2 scale, Color color,
                    Flash flash);
    // Fills the target with the plain inside of `mesh` instead of drawing its first groups, when
    // that leaves the same picture; returns whether it did.
    bool ClearToInside(const SketchMesh& mesh, const Placement& placement, Vector2 ex, Vector2 ey,
                       Color color);
    // The visible parts of `art` on a quad of half size (hx, hy) centred on the object, mirrored
    // left to right when `flipX`.
    void AddVisible(const Placement& placement, const ArtCache::Entry& art, float hx, float hy, bool flipX,
                    Color color);
    void AddRects(const std::vector<UvRect>& rects, const UvRect& area, const Placement& placement, float hx,
                  float hy, bool flipX, Color color);
    // Blending is on for everything but opaque parts of sprites drawn in an opaque colour.
    void Blend(bool on);
    void DrawCharacter(const Renderer& renderer, const SkeletonAnimation& skeleton);
    void DrawGauge(const Renderer& renderer, const Transform& transform, float width, float height,
                   Color tint);
    void DrawText(const TextMesh& text);
    void DrawParticles(const ParticleSystem& particles);
    void DrawOverlay(const Renderer& renderer, const std::string& shader);
    // What the cameras after the last one drawn this frame draw over the screen opaquely.
    void GatherCover();
    // Draws only what can reach the screen of a target shown on it as it is: a scissor leaves
    // out the bars later cameras draw over it from edge to edge.
    void LimitToOpenBand(Target& target);
    void AddCover(const Sprite& sprite, const View& screenView);
    // The sprite program for the renderer's material, or the solid one for a picture of one
    // colour; returns the colour to draw `color` in.
    Color UsePictureFor(const Renderer& renderer, const ArtCache::Entry& entry, Color color);
    [[nodiscard]] const GlTexture& PatternTexture(int handle, int fallback) const;
    [[nodiscard]] Vector2 CharacterSize(const Renderer& renderer, const SkeletonAnimation& skeleton);

    GlProgram spriteProgram, plainProgram, solidProgram, blackFadeProgram, patternProgram, gaugeProgram;
    int solidView = -1;
    SpriteUniforms spriteUniforms, plainUniforms;
    PatternUniforms blackFadeUniforms, patternUniforms, gaugeUniforms;

    QuadBatch batch;
    ArtCache art;
    GlyphAtlas glyphs;
    GlTexture white, dot, gaugeFill, spiral;
    RenderList renderList;
    std::unordered_map<int, Target> targets;
    int nextTargetHandle = 1;
    std::unordered_map<const Renderer*, Vector2> characterSizes;
    WavePass wave;
    ScreenCover cover;
    // The camera drawn last this frame, and its scene.
    Scene* lastScene = nullptr;
    const Camera* lastCamera = nullptr;
    const Camera* coverAfter = nullptr;  // the camera `cover` was gathered after this frame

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
