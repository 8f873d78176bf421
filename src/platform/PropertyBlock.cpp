/*
 * Stores shader values in a flat list with one entry per id, searched from the front. Setters go
 * through Slot, which reuses or appends an entry; getters go through Find and return a default
 * when the id is absent. Single values of every kind share the entry's four floats, while arrays
 * have their own storage. Getters do not compare the kind, so a float of 2 read as a colour gives
 * 2, 0, 0, 0.
 */
#include "platform/PropertyBlock.h"

namespace twintilt {

// The reference holds only until the next new id is added, since growing the list can move its
// entries.
PropertyBlock::Entry& PropertyBlock::Slot(int id, Kind kind) {
    for (Entry& entry : entries) {
        if (entry.id == id) {
            entry.kind = kind;
            return entry;
        }
    }
    Entry& added = entries.emplace_back();
    added.id = id;
    added.kind = kind;
    return added;
}

const PropertyBlock::Entry* PropertyBlock::Find(int id) const {
    for (const Entry& entry : entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

void PropertyBlock::SetFloat(int id, float value) { Slot(id, Kind::Float).vector = {value, 0, 0, 0}; }
void PropertyBlock::SetColor(int id, Color value) {
    Slot(id, Kind::Color).vector = {value.r, value.g, value.b, value.a};
}
void PropertyBlock::SetVector(int id, Vector4 value) { Slot(id, Kind::Vector).vector = value; }
void PropertyBlock::SetTexture(int id, int textureHandle) {
    // A float holds whole numbers exactly up to 16777216, so handles up to there come back
    // unchanged from GetTexture.
    Slot(id, Kind::Texture).vector = {static_cast<float>(textureHandle), 0, 0, 0};
}

void PropertyBlock::SetFloatArray(int id, std::span<const float> values) {
    Entry& entry = Slot(id, Kind::FloatArray);
    entry.floats.assign(values.begin(), values.end());
}

void PropertyBlock::SetVectorArray(int id, std::span<const Vector4> values) {
    Entry& entry = Slot(id, Kind::VectorArray);
    entry.vectors.assign(values.begin(), values.end());
}

bool PropertyBlock::HasProperty(int id) const { return Find(id) != nullptr; }

float PropertyBlock::GetFloat(int id, float fallback) const {
    const Entry* entry = Find(id);
    return entry ? entry->vector.x : fallback;
}

Color PropertyBlock::GetColor(int id, Color fallback) const {
    const Entry* entry = Find(id);
    return entry ? Color{entry->vector.x, entry->vector.y, entry->vector.z, entry->vector.w} : fallback;
}

PropertyBlock::Vector4 PropertyBlock::GetVector(int id) const {
    const Entry* entry = Find(id);
    return entry ? entry->vector : Vector4{};
}

// The span views the entry's own storage, so setting this array again or clearing the block can
// invalidate it.
std::span<const float> PropertyBlock::GetFloatArray(int id) const {
    const Entry* entry = Find(id);
    return entry ? std::span<const float>(entry->floats) : std::span<const float>();
}

std::span<const PropertyBlock::Vector4> PropertyBlock::GetVectorArray(int id) const {
    const Entry* entry = Find(id);
    return entry ? std::span<const Vector4>(entry->vectors) : std::span<const Vector4>();
}

int PropertyBlock::GetTexture(int id) const {
    const Entry* entry = Find(id);
    return entry ? static_cast<int>(entry->vector.x) : 0;
}

}  // namespace twintilt
