#pragma once

#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Vector3.h"

namespace twintilt {

// Per-renderer shader values by property id (Shader::PropertyToID). Setting an existing id
// overwrites it in place, so a block that is refilled every frame stops allocating after the
// first frame.
class PropertyBlock {
public:
    struct Vector4 {
        float x = 0, y = 0, z = 0, w = 0;
        bool operator==(const Vector4&) const = default;
    };

    void SetFloat(int id, float value);
    void SetColor(int id, Color value);
    void SetVector(int id, Vector4 value);
    void SetFloatArray(int id, std::span<const float> values);
    void SetVectorArray(int id, std::span<const Vector4> values);
    void SetTexture(int id, int textureHandle);

    [[nodiscard]] bool HasProperty(int id) const;
    [[nodiscard]] float GetFloat(int id, float fallback = 0.0f) const;
    [[nodiscard]] Color GetColor(int id, Color fallback = Color::White()) const;
    [[nodiscard]] Vector4 GetVector(int id) const;
    [[nodiscard]] std::span<const float> GetFloatArray(int id) const;
    [[nodiscard]] std::span<const Vector4> GetVectorArray(int id) const;
    [[nodiscard]] int GetTexture(int id) const;
    [[nodiscard]] bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

private:
    enum class Kind { Float, Color, Vector, FloatArray, VectorArray, Texture };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 vector;
        std::vector<float> floats;
        std::vector<Vector4> vectors;
    };
    Entry& Slot(int id, Kind kind);
    [[nodiscard]] const Entry* Find(int id) const;

    std::vector<Entry> entries;
};

}  // namespace twintilt
