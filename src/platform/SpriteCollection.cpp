#include "platform/SpriteCollection.h"

namespace twintilt {

const SpriteFrame* SpriteCollection::Find(std::string_view frameName) const {
    const int index = FrameIndex(frameName);
    return index < 0 ? nullptr : &frames[static_cast<std::size_t>(index)];
}

int SpriteCollection::FrameIndex(std::string_view frameName) const {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].name == frameName) return static_cast<int>(i);
    }
    return -1;
}

bool SpriteCollection::NoteMissing(std::string_view frameName) const {
    // Look up first: emplace would build a node (and allocate) even for a name already noted.
    if (reportedMissing.find(frameName) != reportedMissing.end()) return false;
    reportedMissing.emplace(frameName);
    return true;
}

}  // namespace twintilt
