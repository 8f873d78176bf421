#pragma once

#include <string_view>
#include <vector>

#include "backends/procedural/SynthVoice.h"

namespace twintilt {

class SynthRandom;

// One layer of a sound effect: a voice started `startSeconds` into the clip, held `gateSeconds`.
struct SoundLayer {
    SynthVoice voice;
    float startSeconds = 0.0f;
    float gateSeconds = 0.0f;
};

// The sound of each group the game plays. `variation` (N of "group_N") and `random` (seeded from
// the clip name) move pitch and timbre a little, so clips of one group differ but belong together.
class SoundRecipes {
public:
    [[nodiscard]] static bool Has(std::string_view group);
    // The group's layers; a group without a recipe gets a plain blip pitched by `random`.
    [[nodiscard]] static std::vector<SoundLayer> Layers(std::string_view group, int variation,
                                                        SynthRandom& random);
};

}  // namespace twintilt
