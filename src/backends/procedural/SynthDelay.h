#pragma once

namespace twintilt {

class PcmClip;

// A ping-pong echo: each repeat comes `seconds` after the last, `feedback` times as loud, on the
// other side of a stereo clip (the same side of a mono one).
class SynthDelay {
public:
    SynthDelay(double seconds, float feedback) : delaySeconds(seconds), gain(feedback) {}

    // Adds the echoes to `clip`. `circular`: echoes past the end sound at the start, as in a loop.
    void Process(PcmClip& clip, bool circular) const;

private:
    double delaySeconds;
    float gain;
};

}  // namespace twintilt
