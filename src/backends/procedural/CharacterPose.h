#pragma once

#include <string_view>

#include "core/Vector2.h"

namespace twintilt {

// What a skeletal character shows at one moment: the art content chose for it (see CharacterArt),
// the clip, the time into it and the size to fill.
struct CharacterPose {
    std::string_view art;
    std::string_view clip;  // empty: the setup pose
    float time = 0.0f;      // seconds into the clip
    float duration = 0.0f;  // the clip's length in seconds; 0 when unknown (time then loops each second)
    Vector2 size;           // world units the figure fills; zero for the figure's own size

    // 0..1 through the clip.
    [[nodiscard]] float Phase() const;
};

}  // namespace twintilt
