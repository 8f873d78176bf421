#pragma once

#include <array>
#include <cstddef>

namespace twintilt {

// Where the wave shader's rings reach, so the screen can be copied plainly wherever none does, and
// what the shader needs of each live ring. The slots are the wave material's arrays: positions in
// texture coordinates (0..1), radii and sizes in units of half the view height, actives above 0.5
// for a live slot. A ring's weight falls as exp(-x²) with x its distance from the ring in ring
// widths; past kReachWidths widths, at the game's amplitude on a screen 720 pixels high, it moves
// the picture by less than a tenth of a pixel and lights it by less than a tenth of a colour
// step, so leaving the ring out there looks the same.
class WaveReach {
public:
    static constexpr std::size_t kSlots = 8;
    static constexpr float kReachWidths = 2.5f;

    struct Slots {
        std::array<float, kSlots * 4> positions{};  // x, y, z, w per slot; x and y count
        std::array<float, kSlots> radius{}, sizes{}, actives{};
    };

    // `aspect` is the screen's width over its height.
    WaveReach(const Slots& slots, float aspect);

    // The slots whose live rings reach into the rectangle [u0, u1] x [v0, v1] of the screen, one
    // bit per slot (bit i for slot i).
    [[nodiscard]] unsigned Reaching(float u0, float v0, float u1, float v1) const;

    // A live ring as the shader takes it, worked out once instead of per pixel. The shader's
    // units are texture coordinates scaled by (2 * aspect, 2).
    struct ShaderRing {
        float x = 0, y = 0;           // the centre
        float inverseWidth = 0;       // per unit of distance, in ring widths
        float radiusInWidths = 0;
        float fade = 0;               // the ring's strength, falling to 0 as it grows to its size
    };
    // The ring of a slot that Reaching has reported.
    [[nodiscard]] ShaderRing ForShader(unsigned slot) const;

private:
    struct Ring {
        unsigned slot = 0;
        float u = 0, v = 0;          // the centre
        float inner = 0, outer = 0;  // the band it reaches, in units of half the view height
        ShaderRing shader;
    };
    std::array<Ring, kSlots> rings{};
    std::size_t count = 0;
    float aspect = 1.0f;
};

}  // namespace twintilt
