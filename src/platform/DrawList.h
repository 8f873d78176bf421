#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Vector2.h"
#include "platform/ShaderId.h"
#include "platform/SpriteArtKind.h"
#include "platform/TextMesh.h"

namespace twintilt {

// Where an object's local x and y axes land in the world.
struct DrawPlacement {
    Vector2 origin;
    Vector2 ex{1.0f, 0.0f};
    Vector2 ey{0.0f, 1.0f};
    [[nodiscard]] Vector2 At(float x, float y) const { return origin + ex * x + ey * y; }
};

// A run of the draw list's characters.
struct DrawChars {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// What a shader reads for one drawing: the renderer's property block over its material's values,
// with each shader's own defaults where neither sets one.
struct ShaderValues {
    ShaderId shader = ShaderId::Plain;
    Color color = Color::White();  // gauge (white unless set), black fade and pattern (black)
    float cutoff = 0.0f;           // gauge (1 unless set) and pattern transition
    float alpha = 0.0f;            // black fade
    Color fillColor = Color::White();
    float fillPhase = 0.0f;  // fill flash; 0 or below: no flash
    int texture = 0;         // gauge and pattern: the pattern's handle, 0 for the shader's own
};

enum class DrawKind : std::uint8_t {
    Picture,    // a frame of a sprite collection
    Character,  // a skeletal character's pose
    Text,
    Particles,
    Gauge,    // a bar lit up to its cut-off
    Overlay,  // the whole view: a black fade or a pattern transition
};

// One drawing, as values: nothing in it points into the scene.
struct DrawRecord {
    DrawKind kind = DrawKind::Picture;
    int owner = 0;  // the renderer's instance id: a backend may keep state per renderer by it
    DrawPlacement placement;
    // Picture: the frame's size at scale 1; Gauge: the bar's; Character: what the figure fills
    // (zero: its own size); Particles: x is the particles' start size.
    Vector2 size;
    Vector2 scale{1.0f, 1.0f};     // Picture
    Color color = Color::White();  // Picture and Gauge: the tint; Text: its colour; Character: alpha in a
    DrawChars collection;          // Picture
    DrawChars name;                // Picture: the frame (empty: none); Character: the art; Text: the text
    DrawChars clip;                // Character: empty for the setup pose
    float time = 0.0f;             // Character: seconds into the clip
    float duration = 0.0f;         // Character: the clip's length, 0 when unknown
    bool flipX = false;            // Character
    float characterSize = 1.0f;    // Text: world units of a capital letter's height
    TextAnchor anchor = TextAnchor::MiddleCenter;
    std::uint32_t first = 0, count = 0;  // Particles: into DrawList::particles
    ShaderValues shading;
    SpriteArtKind art = SpriteArtKind::Empty;  // Picture: the kind of picture the frame shows
};

struct DrawParticle {
    Vector2 position;
    float life = 0.0f;  // 0 at birth, 1 at death
    Color color;
};

// The wave shader's rings, slot by slot: positions in texture coordinates, radii and sizes in
// half view heights, actives above 0.5 for a live slot.
struct WaveValues {
    static constexpr std::size_t kSlots = 8;
    float amplitude = 0.0f;
    std::array<float, kSlots * 4> positions{};
    std::array<float, kSlots> radius{}, sizes{}, actives{};
};

// A step of the frame: a camera drawing its records, or a post effect copying a camera's target
// to the screen.
struct DrawPass {
    enum class Kind : std::uint8_t { Camera, Copy };
    Kind kind = Kind::Camera;
    int target = 0;  // Camera: the render target drawn into, 0 for the screen; Copy: the one copied
    int targetWidth = 0, targetHeight = 0;  // pixels the target asks for
    bool clear = true;                      // Camera: clears to `background` first
    Color background = Color::Black();
    std::array<float, 9> view{1, 0, 0, 0, 1, 0, 0, 0, 1};  // Camera: column-major, world to clip
    std::uint32_t first = 0, count = 0;                    // Camera: into `records`
    ShaderId shader = ShaderId::Plain;                     // Copy: the wave, or a plain copy
    WaveValues wave;                                       // Copy through the wave
};

// A sprite collection the scene uses, so that a backend can prepare its art before play.
struct DrawSheet {
    std::string name;
    struct Frame {
        std::string name;
        Vector2 size;
        SpriteArtKind art = SpriteArtKind::Empty;
    };
    std::vector<Frame> frames;
};

// Everything a frame draws, in drawing order, built by the engine and handed to the Device. The
// buffers are kept from frame to frame, so a steady scene fills it without allocating.
struct DrawList {
    int screenWidth = 1, screenHeight = 1;
    std::vector<DrawPass> passes;
    std::vector<DrawRecord> records;
    std::vector<DrawParticle> particles;
    std::string characters;
    // In the order the scene's objects first use them; rebuilt only when the scene gains components.
    std::vector<DrawSheet> sheets;

    [[nodiscard]] std::string_view Chars(DrawChars run) const {
        return std::string_view(characters).substr(run.offset, run.length);
    }
    DrawChars AddChars(std::string_view text);
    void Clear();
    // Becomes a copy of `other`, keeping room for as much as `other` has room for, so that
    // copying a list every frame stops allocating when building it does.
    void CopyFrom(const DrawList& other);
};

}  // namespace twintilt
