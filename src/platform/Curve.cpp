/*
 * Evaluates a keyed curve and builds piecewise straight ones. Evaluate clamps outside the keys,
 * finds the segment around the time and blends its two ends; it relies on keys sorted by time.
 */
#include "platform/Curve.h"

#include <algorithm>

namespace twintilt {

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; it exists and is not the first key, given the clamps above.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& k0 = *(next - 1);
    const CurveKey& k1 = *next;
    // The search leaves k0.time <= time < k1.time, so dt is above zero.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Written around k0.value (h00 = 1 - h01) so a flat segment gives its value exactly.
    return k0.value + h01 * (k1.value - k0.value) + h10 * k0.outTangent * dt + h11 * k1.inTangent * dt;
}

Curve Curve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> built(points.size());
    auto slope = [&points](std::size_t i) {
        const float dt = points[i + 1].first - points[i].first;
        // Two points at the same time would divide by zero, so such a step gets a flat tangent.
        return dt > 0.0f ? (points[i + 1].second - points[i].second) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        built[i].time = points[i].first;
        built[i].value = points[i].second;
        if (points.size() < 2) continue;
        // End points reuse their only neighbouring segment. For (0, 0), (2, 4), (3, 4) the middle
        // key gets 2 coming in and 0 going out.
        const float left = i > 0 ? slope(i - 1) : slope(0);
        const float right = i + 1 < points.size() ? slope(i) : slope(i - 1);
        built[i].inTangent = left;
        built[i].outTangent = right;
    }
    return Curve(std::move(built));
}

}  // namespace twintilt
