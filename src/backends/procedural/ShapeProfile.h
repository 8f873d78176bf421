#pragma once

#include <algorithm>
#include <cmath>

#include "backends/procedural/Shape.h"

namespace twintilt {

// What a shape painted in a style leaves at a point, from the point's signed distance to the
// shape's outline in pixels (negative inside): its glow, then its fill over that, then its
// stroke, as one premultiplied colour. The canvas paints every pixel by it, and a renderer that
// draws the shape as geometry samples it, so both give the same picture.
class ShapeProfile {
public:
    ShapeProfile(const Style& painted, float pixelsPerUnit)
        : style(painted),
          halfStroke(painted.strokeWidth * 0.5f * pixelsPerUnit),
          glowReach(painted.glow * pixelsPerUnit),
          hasFill(painted.fill.a > 0.0f),
          hasStroke(painted.stroke.a > 0.0f && halfStroke > 0.0f),
          haloColor(hasStroke ? painted.stroke : painted.fill),
          hasGlow(glowReach > 0.0f && painted.glowStrength > 0.0f && haloColor.a > 0.0f) {}

    [[nodiscard]] Color At(float d) const {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        auto over = [&](Color c, float coverage) {
            const float ca = c.a * coverage;
            r = c.r * ca + r * (1.0f - ca);
            g = c.g * ca + g * (1.0f - ca);
            b = c.b * ca + b * (1.0f - ca);
            a = ca + a * (1.0f - ca);
        };
        const float outline = hasStroke ? std::fabs(d) - halfStroke : d;
        if (hasGlow && outline > -0.5f && outline < glowReach) {
            const float t = 1.0f - std::max(outline, 0.0f) / glowReach;
            over(haloColor, style.glowStrength * t * t);
        }
        if (hasFill) {
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f) over(style.fill, coverage);
        }
        if (hasStroke) {
            const float coverage = std::clamp(halfStroke + 0.5f - std::fabs(d), 0.0f, 1.0f);
            if (coverage > 0.0f) {
                const float centre = std::clamp(1.0f - std::fabs(d) / std::max(halfStroke, 0.5f), 0.0f, 1.0f);
                over(Color::Lerp(style.stroke, Color::White().WithAlpha(style.stroke.a),
                                 style.whiteCore * centre),
                     coverage);
            }
        }
        return {r, g, b, a};
    }

    // How far from the outline, either way, the colour still changes: beyond it there is nothing
    // outside and the plain inside colour within.
    [[nodiscard]] float Reach() const {
        const float glow = hasGlow ? glowReach : 0.0f;
        return hasStroke ? halfStroke + std::max(0.5f, glow) : std::max(0.5f, glow);
    }

private:
    Style style;
    float halfStroke;
    float glowReach;
    bool hasFill;
    bool hasStroke;
    Color haloColor;
    bool hasGlow;
};

}  // namespace twintilt
