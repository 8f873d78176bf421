#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/gles2/GlTexture.h"
#include "backends/gles2/SketchMesh.h"
#include "backends/gles2/TextureAtlas.h"
#include "backends/gles2/VisibleRegion.h"
#include "backends/procedural/CharacterPose.h"
#include "core/Vector2.h"
#include "platform/DrawList.h"

namespace twintilt {

// Textures made from the procedural art, drawn the first time they are asked for and kept.
// Sprite frames are kept for the run: the small ones together in an atlas, and the frames better
// drawn as shapes as quads instead. Frames expected to be shown are drawn ahead of their first
// use, a share each frame. Character poses are kept per quantised time step; a frame draws at
// most a few new poses (a renderer whose new pose must wait shows its previous one), and the
// least recently shown poses go when there are too many. What a frame draws depends only on
// what it is asked for, never on how fast the machine is.
class ArtCache {
public:
    struct Entry {
        GlTexture own;          // for pictures not kept in the atlas, and the profiles of shapes
        unsigned texture = 0;   // what to draw with: `own` or an atlas page
        UvRect area;            // where the picture lies in that texture
        Vector2 size;           // world units the picture covers
        VisibleRegion visible;  // the parts worth drawing, in the picture's coordinates
        // Instead of a picture, for frames drawn as their shapes: in world units from the centre.
        std::optional<SketchMesh> shapes;
        long lastUsed = 0;
    };

    static constexpr float kPosesPerSecond = 24.0f;
    static constexpr std::size_t kMaxPoses = 768;
#ifdef __EMSCRIPTEN__
    // WebAssembly draws the art several times slower than native code, and a browser frame has
    // the page's work besides: a smaller share keeps play frames within the display's.
    static constexpr int kNewPosesPerFrame = 1;
    static constexpr long kTexelsPerFrame = 60'000;
#else
    // Up to a millisecond each for the game's characters.
    static constexpr int kNewPosesPerFrame = 4;
    // Sprite texels drawn in a frame, asked for or expected, after which expected frames wait for
    // the next: about 5 ms of drawing. A picture is always drawn whole, so the few full-screen
    // ones take a frame each.
    static constexpr long kTexelsPerFrame = 250'000;
#endif

    void BeginFrame(long frame);
    [[nodiscard]] const Entry& Sprite(std::string_view collectionName, SpriteArtKind kind,
                                      std::string_view frame, Vector2 size);
    // Queues every frame of `sheet` to be drawn before it is asked for, and keeps atlas room
    // for each in that order.
    void Expect(const DrawSheet& sheet);
    // Draws expected frames while this frame's texels last.
    void DrawExpected();
    // The texture of `pose` (its time already quantised), or what `owner` showed last once this
    // frame's new poses are drawn; null when there is neither.
    [[nodiscard]] const Entry* Pose(int owner, const CharacterPose& pose);
    [[nodiscard]] std::size_t PoseCount() const { return poses.size(); }
    [[nodiscard]] std::size_t SpriteCount() const { return sprites.size(); }
    [[nodiscard]] std::size_t ExpectedLeft() const { return expected.size() - nextExpected; }

private:
    struct ExpectedFrame {
        std::string collectionName, frame;
        Vector2 size;
        SpriteArtKind art;
    };

    void EvictOldPoses();

    TextureAtlas atlas;
    std::unordered_map<std::uint64_t, Entry> sprites;
    // Atlas room kept for expected frames not drawn yet: they lie where they would if all were
    // drawn at once in the order expected.
    std::unordered_map<std::uint64_t, TextureAtlas::Place> kept;
    std::unordered_map<std::uint64_t, Entry> poses;
    std::unordered_map<int, std::uint64_t> lastPose;
    std::vector<ExpectedFrame> expected;
    std::size_t nextExpected = 0;
    long currentFrame = 0;
    long texelsThisFrame = 0;
    int posesThisFrame = 0;
};

}  // namespace twintilt
