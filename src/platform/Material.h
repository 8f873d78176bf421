#pragma once

#include "platform/PropertyBlock.h"
#include "platform/ShaderId.h"

namespace twintilt {

// A content shader with its property values. The windowed backends implement the shaders;
// headless ignores them.
class Material {
public:
    explicit Material(ShaderId shader) : used(shader) {}

    [[nodiscard]] ShaderId shader() const { return used; }
    PropertyBlock properties;

    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); }
    void SetFloatArray(int id, std::span<const float> values) { properties.SetFloatArray(id, values); }
    void SetVectorArray(int id, std::span<const PropertyBlock::Vector4> values) {
        properties.SetVectorArray(id, values);
    }

private:
    ShaderId used;
};

}  // namespace twintilt
