/*
 * Mixes one sound layer into a clip by adding to the samples already there, so voices can be
 * rendered one after another. Each sample passes from the oscillators through the filter and
 * envelope to the panned channels. Oscillators and filter are built afresh for each call and the
 * voice itself stays unchanged; only the clip and the random generator move on.
 */
#include "backends/procedural/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/procedural/PcmClip.h"
#include "backends/procedural/SynthRandom.h"

namespace twintilt {

namespace {

// Pitch and cutoff move slowly next to the audio, so they are updated once per block.
constexpr int kControlBlock = 16;

}  // namespace

void SynthVoice::Render(PcmClip& target, double startSeconds, float gateSeconds, SynthRandom& random,
                        bool wrap) const {
    const std::size_t clipFrames = target.Frames();
    if (clipFrames == 0) return;
    const float duration = envelope.Duration(gateSeconds);
    const auto frames = static_cast<long long>(PcmClip::FramesFor(duration));
    const long long start = std::llround(startSeconds * PcmClip::kSampleRate);

    SynthOscillator main(waveform, pulseWidth, random.Next());
    // Its seed is drawn even when there is no detune, so turning detune on or off leaves the
    // random numbers of later voices alone.
    SynthOscillator doubled(waveform, pulseWidth, random.Next());
    SynthFilter shaper(filter, resonance);
    const float sweepTime = sweepSeconds > 0.0f ? sweepSeconds : duration;
    const float detuneRatio = std::exp2(detuneSemitones / 12.0f);
    const float layerGain = detuneSemitones != 0.0f ? gain * 0.5f : gain;
    // Constant-power panning.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // In the centre both gains are 0.707, whose squares add up to 1. A mono clip takes the sound
    // at full gain.
    const float channelGain[2] = {target.Channels() == 2 ? std::cos(angle) : 1.0f, std::sin(angle)};

    const auto length = static_cast<long long>(clipFrames);
    long long frame = start;
    // `%` keeps the sign in C++, hence the second step: start -3 in a clip of 10 frames becomes 7.
    if (wrap) frame = ((start % length) + length) % length;
    float pitch = hz;
    for (long long i = 0; i < frames; ++i, ++frame) {
        const float t = static_cast<float>(i) / PcmClip::kSampleRate;
        if (i % kControlBlock == 0) {
            float semitones = sweepSemitones * std::min(1.0f, t / sweepTime);
            if (vibratoHz > 0.0f) {
                semitones += vibratoSemitones * std::sin(2.0f * std::numbers::pi_v<float> * vibratoHz * t);
            }
            pitch = hz * std::exp2(semitones / 12.0f);
            if (filter != SynthFilter::Mode::Off) {
                const float progress = t / duration;
                // Moves by equal ratios: from 1000 to 4000 Hz it passes 2000 halfway.
                shaper.SetCutoff(cutoffEndHz > 0.0f ? cutoffHz * std::pow(cutoffEndHz / cutoffHz, progress)
                                                    : cutoffHz);
            }
        }
        float value = main.Next(pitch);
        if (detuneSemitones != 0.0f) value += doubled.Next(pitch * detuneRatio);
        value = shaper.Process(value) * layerGain * envelope.Level(t, gateSeconds);

        if (wrap && frame == length) frame = 0;
        // Skipped only after the oscillators and filter have run, so a sound that began before the
        // clip enters in mid-course.
        if (frame < 0) continue;
        if (frame >= length) break;
        for (int channel = 0; channel < target.Channels(); ++channel) {
            target.Add(static_cast<std::size_t>(frame), channel, value * channelGain[channel]);
        }
    }
}

}  // namespace twintilt
