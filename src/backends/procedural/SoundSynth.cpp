/*
 * Renders a named clip by splitting the name, seeding a generator from it, asking the recipes for
 * layers and mixing those into one mono buffer. The same generator serves the recipe and then each
 * voice in turn, so layer order affects the samples.
 */
#include "backends/procedural/SoundSynth.h"

#include <algorithm>
#include <charconv>

#include "backends/procedural/SoundRecipes.h"
#include "backends/procedural/SynthRandom.h"

namespace twintilt {

namespace {

struct ClipName {
    std::string_view group;
    int variation = 1;
};

// Splits at the last underscore: "enemyHit_2" gives "enemyHit" and 2. If what follows is missing,
// not wholly a number or too big for an int, the entire name is the group.
ClipName Split(std::string_view clipName) {
    const std::size_t separator = clipName.rfind('_');
    if (separator == std::string_view::npos || separator + 1 == clipName.size()) return {clipName, 1};
    const std::string_view digits = clipName.substr(separator + 1);
    int variation = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), variation);
    if (error != std::errc{} || end != digits.data() + digits.size()) return {clipName, 1};
    return {clipName.substr(0, separator), variation};
}

}  // namespace

PcmClip SoundSynth::Render(std::string_view clipName) {
    const ClipName name = Split(clipName);
    // Seeded from the full name, so variations of one group also differ in their random draws.
    SynthRandom random(SynthRandom::HashName(clipName));
    const std::vector<SoundLayer> layers = SoundRecipes::Layers(name.group, name.variation, random);

    float seconds = 0.0f;
    for (const SoundLayer& layer : layers) {
        seconds = std::max(seconds, layer.startSeconds + layer.voice.envelope.Duration(layer.gateSeconds));
    }
    PcmClip clip(1, PcmClip::FramesFor(seconds));
    for (const SoundLayer& layer : layers)
        layer.voice.Render(clip, layer.startSeconds, layer.gateSeconds, random, false);
    clip.RemoveDc(false);
    // The high-pass leaves a faint tail after the last envelope; it must end at zero.
    clip.FadeOut(0.005);
    // Comes last, because removing DC and fading both change the peak.
    clip.Normalise(kPeak);
    return clip;
}

}  // namespace twintilt
