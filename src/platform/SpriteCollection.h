#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vector2.h"
#include "platform/SpriteArtKind.h"

namespace twintilt {

// One named image of a collection: its size in world units at scale 1, and the kind of picture it
// shows.
struct SpriteFrame {
    std::string name;
    Vector2 size{1.0f, 1.0f};
    SpriteArtKind art = SpriteArtKind::Fallback;
};

// Content: the named frames sprites and skeletal models draw from.
class SpriteCollection {
public:
    std::string name;
    std::vector<SpriteFrame> frames;

    [[nodiscard]] const SpriteFrame* Find(std::string_view frameName) const;
    [[nodiscard]] int FrameIndex(std::string_view frameName) const;  // -1 when missing
    // True the first time a missing name is reported, so callers warn once per name.
    bool NoteMissing(std::string_view frameName) const;

private:
    mutable std::set<std::string, std::less<>> reportedMissing;
};

}  // namespace twintilt
