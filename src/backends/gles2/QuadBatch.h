#pragma once

#include <array>
#include <vector>

namespace twintilt {

// One corner of a quad: position (world units, or clip space for full-screen passes), texture
// coordinates and a premultiplied colour.
struct QuadVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// Collects quads and draws them in one call with whatever program and texture are bound.
// Capacity is fixed, so adding never allocates after Init; a full batch draws itself.
class QuadBatch {
public:
    static constexpr std::size_t kMaxQuads = 4096;

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Init();
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    void Add(const std::array<QuadVertex, 4>& corners);
    void Flush();

private:
    std::vector<QuadVertex> vertices;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
};

}  // namespace twintilt
