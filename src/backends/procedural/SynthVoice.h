#pragma once

#include "backends/procedural/SynthEnvelope.h"
#include "backends/procedural/SynthFilter.h"
#include "backends/procedural/SynthOscillator.h"

namespace twintilt {

class PcmClip;
class SynthRandom;

// One sound layer: an oscillator (optionally doubled a little sharp) whose pitch sweeps and
// wobbles, shaped by an envelope and a swept filter, at a gain and a stereo position.
struct SynthVoice {
    Waveform waveform = Waveform::Sine;
    float pulseWidth = 0.5f;      // square only
    float hz = 440.0f;            // start pitch; noise at 0 is white
    float sweepSemitones = 0.0f;  // pitch change reached after sweepSeconds, then held
    float sweepSeconds = 0.0f;    // 0: over the whole sound
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;  // depth either side
    float detuneSemitones = 0.0f;   // a second oscillator this much above (0: none)
    SynthEnvelope envelope{};
    SynthFilter::Mode filter = SynthFilter::Mode::Off;
    float cutoffHz = 20000.0f;
    float cutoffEndHz = 0.0f;  // reached at the end of the sound (0: cutoff stays)
    float resonance = 0.707f;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right; ignored by mono clips

    // Adds the sound starting `startSeconds` into `target`, held `gateSeconds`, then released.
    // With `wrap` the samples past the end continue at the start (a loop's note tails); without
    // it they are dropped, as are samples before the start of the clip.
    void Render(PcmClip& target, double startSeconds, float gateSeconds, SynthRandom& random,
                bool wrap) const;
};

}  // namespace twintilt
