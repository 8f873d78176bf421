#pragma once

#include "core/Color.h"

namespace twintilt {

class Material;
class PropertyBlock;

// The value a shader reads for a property: the renderer's own block first, then the material's
// properties, then the given fallback.
class MaterialValues {
public:
    MaterialValues(const Material* material, const PropertyBlock* block) : own(block), shared(material) {}

    [[nodiscard]] float Float(int id, float fallback) const;
    [[nodiscard]] Color ColorOf(int id, Color fallback) const;
    [[nodiscard]] int Texture(int id, int fallback) const;

private:
    [[nodiscard]] const PropertyBlock* Holder(int id) const;

    const PropertyBlock* own;
    const Material* shared;
};

}  // namespace twintilt
