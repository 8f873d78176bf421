#include "backends/gles2/WaveReach.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

WaveReach::WaveReach(const Slots& slots, float screenAspect) : aspect(screenAspect) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        // A ring's width grows with its size; it fades out as its radius reaches the size.
        const float size = std::max(slots.sizes[i], 0.0001f);
        const float radius = slots.radius[i];
        const float fade = 1.0f - std::clamp(radius / size, 0.0f, 1.0f);
        if (!(slots.actives[i] >= 0.5f) || !(fade > 0.0f)) continue;
        const float width = 0.12f * size + 0.03f;
        const float u = slots.positions[i * 4], v = slots.positions[i * 4 + 1];
        const ShaderRing shader{u * 2.0f * aspect, v * 2.0f, 1.0f / width, radius / width, fade};
        rings[count++] = {static_cast<unsigned>(i), u, v, radius - kReachWidths * width,
                          radius + kReachWidths * width, shader};
    }
}

unsigned WaveReach::Reaching(float u0, float v0, float u1, float v1) const {
    unsigned reaching = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Ring& ring = rings[i];
        // Distances in the shader's units: texture offsets scaled by (aspect, 1) and doubled.
        const float nearX = std::max({u0 - ring.u, 0.0f, ring.u - u1}) * aspect * 2.0f;
        const float nearY = std::max({v0 - ring.v, 0.0f, ring.v - v1}) * 2.0f;
        const float farX = std::max(std::fabs(u0 - ring.u), std::fabs(u1 - ring.u)) * aspect * 2.0f;
        const float farY = std::max(std::fabs(v0 - ring.v), std::fabs(v1 - ring.v)) * 2.0f;
        // Squared distances against the band's squared edges, which may lie below 0.
        const float nearest = nearX * nearX + nearY * nearY;
        const float farthest = farX * farX + farY * farY;
        const bool withinOuter = ring.outer >= 0.0f && nearest <= ring.outer * ring.outer;
        const bool beyondInner = ring.inner <= 0.0f || farthest >= ring.inner * ring.inner;
        if (withinOuter && beyondInner) reaching |= 1u << ring.slot;
    }
    return reaching;
}

WaveReach::ShaderRing WaveReach::ForShader(unsigned slot) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (rings[i].slot == slot) return rings[i].shader;
    }
    return {};
}

}  // namespace twintilt
