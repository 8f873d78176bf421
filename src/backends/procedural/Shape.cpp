/*
 * Builds paths as lists of subpaths, with curves flattened to points as they are added. The
 * appending methods work on the last subpath and return the path so calls can be chained.
 */
#include "backends/procedural/Shape.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

Path& Path::MoveTo(Vector2 p) {
    subpaths.push_back({{p}, false});
    return *this;
}

Path& Path::LineTo(Vector2 p) {
    if (subpaths.empty()) return MoveTo(p);
    subpaths.back().points.push_back(p);
    return *this;
}

// Only flags the last subpath; a LineTo afterwards still extends it, so a separate outline needs a
// MoveTo first.
Path& Path::Close() {
    if (!subpaths.empty()) subpaths.back().closed = true;
    return *this;
}

Path& Path::ArcTo(Vector2 center, float radius, float fromRadians, float toRadians, int segments) {
    // At least one step keeps the division below valid. Both ends are included, so 16 segments add
    // 17 points; a `toRadians` below `fromRadians` runs clockwise.
    const int steps = std::max(segments, 1);
    for (int i = 0; i <= steps; ++i) {
        const float t =
            fromRadians + (toRadians - fromRadians) * static_cast<float>(i) / static_cast<float>(steps);
        LineTo(center + Vector2{std::cos(t), std::sin(t)} * radius);
    }
    return *this;
}

Path Path::Line(Vector2 from, Vector2 to) {
    Path path;
    path.MoveTo(from).LineTo(to);
    return path;
}

Path Path::Polygon(std::initializer_list<Vector2> points) {
    Path path;
    path.subpaths.push_back({points, true});
    return path;
}

Path Path::Polyline(std::initializer_list<Vector2> points) {
    Path path;
    path.subpaths.push_back({points, false});
    return path;
}

Path Path::Arc(Vector2 center, float radius, float fromRadians, float toRadians, int segments) {
    Path path;
    path.subpaths.emplace_back();
    path.ArcTo(center, radius, fromRadians, toRadians, segments);
    return path;
}

}  // namespace twintilt
