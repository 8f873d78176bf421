#pragma once

#include <string>

#include "platform/PropertyBlock.h"

namespace twintilt {

// A content shader ("wave", "black fade", "pattern transition", "gauge", "fill flash") with its
// property values. The desktop backend implements the shaders; headless ignores them.
class Material {
public:
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    [[nodiscard]] const std::string& ShaderName() const { return shader; }
    PropertyBlock properties;

    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); }
    void SetFloatArray(int id, std::span<const float> values) { properties.SetFloatArray(id, values); }
    void SetVectorArray(int id, std::span<const PropertyBlock::Vector4> values) {
        properties.SetVectorArray(id, values);
    }

private:
    std::string shader;
};

}  // namespace twintilt
