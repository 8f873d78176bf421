#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class Material;

// Anything drawn by a camera. Drawn in ascending sortingOrder; a disabled renderer draws nothing.
// The per-renderer property block overrides the material's values for this renderer only.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    Material* material = nullptr;  // null: the backend's plain shader for this kind of renderer
    // The picture content chose for a skeletal character, by the backend's art name; set once
    // when the scene is built, so that renaming an object or model never changes its picture.
    std::string art;
    // Drawn only while this renderer is visible too (a caption laid over a picture whose owner
    // switches the picture alone); null for none.
    const Renderer* shownWith = nullptr;

    void SetPropertyBlock(const PropertyBlock& block) { propertyBlock = block; }
    void GetPropertyBlock(PropertyBlock& out) const { out = propertyBlock; }
    [[nodiscard]] const PropertyBlock& PropertyBlockRef() const { return propertyBlock; }
    PropertyBlock& MutablePropertyBlock() { return propertyBlock; }

    // The shown renderer is enabled and on an active object, and so is `shownWith` if set.
    [[nodiscard]] bool IsVisible() const;

private:
    PropertyBlock propertyBlock;
};

}  // namespace twintilt
