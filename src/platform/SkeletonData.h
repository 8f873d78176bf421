#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Vector2.h"

namespace twintilt {

class SpriteCollection;

// A named event inside a clip, at a time in seconds from the clip's start.
struct AnimationEventKey {
    std::string name;
    float time = 0.0f;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;                  // seconds
    std::vector<AnimationEventKey> events;  // in time order, each in [0, duration]
};

// Content: a skeletal model's clips and the sprite collection its images come from.
class SkeletonData {
public:
    std::string name;
    std::vector<AnimationClip> clips;
    SpriteCollection* atlas = nullptr;
    // World units the drawn figure fills: the size of its atlas frame named in the data; zero
    // for the figure's own size.
    Vector2 figureSize;

    [[nodiscard]] const AnimationClip* FindClip(std::string_view clipName) const;
};

}  // namespace twintilt
