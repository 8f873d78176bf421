/*
 * Looks up shader values in two places, choosing the source separately for each property id, so a
 * block may override one property and leave the others to the material.
 */
#include "platform/MaterialValues.h"

#include "platform/Material.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

const PropertyBlock* MaterialValues::Holder(int id) const {
    // Either pointer may be null; that source is then skipped.
    if (own && own->HasProperty(id)) return own;
    if (shared && shared->properties.HasProperty(id)) return &shared->properties;
    return nullptr;
}

float MaterialValues::Float(int id, float fallback) const {
    const PropertyBlock* holder = Holder(id);
    return holder ? holder->GetFloat(id, fallback) : fallback;
}

Color MaterialValues::ColorOf(int id, Color fallback) const {
    const PropertyBlock* holder = Holder(id);
    return holder ? holder->GetColor(id, fallback) : fallback;
}

int MaterialValues::Texture(int id, int fallback) const {
    const PropertyBlock* holder = Holder(id);
    return holder ? holder->GetTexture(id) : fallback;
}

}  // namespace twintilt
