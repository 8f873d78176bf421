#include "backends/procedural/SynthDelay.h"

#include <vector>

#include "backends/procedural/PcmClip.h"

namespace twintilt {

void SynthDelay::Process(PcmClip& clip, bool circular) const {
    const std::size_t frames = clip.Frames();
    const std::size_t delay = PcmClip::FramesFor(delaySeconds);
    if (frames == 0 || delay == 0 || (circular && delay >= frames)) return;
    const int channels = clip.Channels();
    const auto width = static_cast<std::size_t>(channels);
    // The echoes alone: the delayed dry signal plus the delayed echoes, taken from the other side.
    std::vector<float> wet(clip.Samples().size(), 0.0f);
    // A loop runs twice: the first pass fills the echoes that wrap round into its start.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t frame = circular ? 0 : delay; frame < frames; ++frame) {
            const std::size_t source = (frame + frames - delay) % frames;
            for (int channel = 0; channel < channels; ++channel) {
                const int other = channels - 1 - channel;
                wet[frame * width + static_cast<std::size_t>(channel)] =
                    gain *
                    (clip.Sample(source, other) + wet[source * width + static_cast<std::size_t>(other)]);
            }
        }
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            clip.Add(frame, channel, wet[frame * width + static_cast<std::size_t>(channel)]);
        }
    }
}

}  // namespace twintilt
