/*
 * Appends text to the frame's shared character buffer, and empties or copies the buffers without
 * giving up their room.
 */
#include "platform/DrawList.h"

namespace twintilt {

DrawChars DrawList::AddChars(std::string_view text) {
    const auto offset = static_cast<std::uint32_t>(characters.size());
    characters.append(text);
    return {offset, static_cast<std::uint32_t>(text.size())};
}

void DrawList::CopyFrom(const DrawList& other) {
    // Assignment alone need only make room for the elements present, so the spare capacity is
    // reserved first.
    passes.reserve(other.passes.capacity());
    records.reserve(other.records.capacity());
    particles.reserve(other.particles.capacity());
    characters.reserve(other.characters.capacity());
    *this = other;
}

void DrawList::Clear() {
    passes.clear();
    records.clear();
    particles.clear();
    characters.clear();
}

}  // namespace twintilt
