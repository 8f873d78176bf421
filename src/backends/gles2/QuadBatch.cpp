/*
 * Gathers quads in memory and sends them to GL in one indexed draw. Init fills an index buffer
 * that never changes, so Flush uploads vertices only. Since the program, texture and uniforms in
 * force at Flush apply to the whole batch, callers must flush before changing any of them. Init
 * and the destructor's deletions need a current GL context.
 */
#include "backends/gles2/QuadBatch.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

#include "backends/gles2/GlProgram.h"

namespace twintilt {

QuadBatch::~QuadBatch() {
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
}

void QuadBatch::Init() {
    vertices.reserve(kMaxQuads * 4);
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        // The highest index is 4096 * 4 - 1 = 16383, which fits 16 bits; kMaxQuads can't exceed
        // 16384 without wider indices.
        const auto base = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2, which relies on the corners
        // going round the quad in order.
        for (const std::uint16_t corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(base + corner));
    }
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(QuadVertex)), nullptr,
                 GL_STREAM_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void QuadBatch::Add(const std::array<QuadVertex, 4>& corners) {
    // Flushing before the insert keeps the vertices within both the reserved memory and the GL
    // buffer.
    if (vertices.size() + 4 > kMaxQuads * 4) Flush();
    vertices.insert(vertices.end(), corners.begin(), corners.end());
}

void QuadBatch::Flush() {
    // An empty batch costs nothing, so flushing at every state change is fine.
    if (vertices.empty()) return;
    // Bound again each time, as the attribute pointers below refer to the buffer bound when they
    // are set.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                    vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(GlProgram::kPosition);
    glEnableVertexAttribArray(GlProgram::kUv);
    glEnableVertexAttribArray(GlProgram::kColor);
    glVertexAttribPointer(GlProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
    glVertexAttribPointer(GlProgram::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(GlProgram::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    // Four vertices make six indices: 3 quads hold 12 vertices and draw 18. The null pointer means
    // offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    vertices.clear();
}

}  // namespace twintilt
