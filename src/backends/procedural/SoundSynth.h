#pragma once

#include <string_view>

#include "backends/procedural/PcmClip.h"

namespace twintilt {

// Renders a sound-effect clip from its name alone: "group_N" plays the group's recipe in
// variation N (a name without "_N" is variation 1); a group without a recipe gets a generic
// blip of its own pitch. Mono, peak at -1 dBFS, no DC, silent at both ends; the same name always
// gives the same samples.
class SoundSynth {
public:
    static constexpr float kPeak = 0.891f;  // -1 dBFS

    [[nodiscard]] static PcmClip Render(std::string_view clipName);
};

}  // namespace twintilt
