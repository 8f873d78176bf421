#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/procedural/CharacterPose.h"
#include "backends/gles2/GlTexture.h"
#include "backends/gles2/SketchMesh.h"
#include "backends/gles2/TextureAtlas.h"
#include "backends/gles2/VisibleRegion.h"
#include "core/Vector2.h"

namespace twintilt {

// Textures made from the procedural art, drawn the first time they are asked for and kept.
// Sprite frames are kept for the run: the small ones together in an atlas, and the frames better
// drawn as shapes as quads instead. Character poses are kept per quantised time step; drawing new
// poses takes at most a few milliseconds a frame (a renderer whose new pose must wait shows its
// previous one), and the least recently shown poses go when there are too many.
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
    static constexpr double kPoseBudgetSeconds = 0.006;

    void BeginFrame(long frame);
    [[nodiscard]] const Entry& Sprite(std::string_view collectionName, std::string_view frame, Vector2 size);
    // The texture of `pose` (its time already quantised), or what `owner` showed last while the
    // budget is spent; null when there is neither.
    [[nodiscard]] const Entry* Pose(int owner, const CharacterPose& pose);
    [[nodiscard]] std::size_t PoseCount() const { return poses.size(); }

private:
    void EvictOldPoses();

    TextureAtlas atlas;
    std::unordered_map<std::uint64_t, Entry> sprites;
    std::unordered_map<std::uint64_t, Entry> poses;
    std::unordered_map<int, std::uint64_t> lastPose;
    long currentFrame = 0;
    double spentThisFrame = 0.0;
};

}  // namespace twintilt
