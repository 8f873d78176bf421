#include "platform/DrawList.h"

namespace twintilt {

DrawChars DrawList::AddChars(std::string_view text) {
    const auto offset = static_cast<std::uint32_t>(characters.size());
    characters.append(text);
    return {offset, static_cast<std::uint32_t>(text.size())};
}

void DrawList::Clear() {
    passes.clear();
    records.clear();
    particles.clear();
    characters.clear();
}

}  // namespace twintilt
