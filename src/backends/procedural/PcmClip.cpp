/*
 * Sums, measures and finishes interleaved float audio, ending in 16-bit samples for playback.
 * Levels may pass full scale while clips are mixed, since nothing is clamped before Int16;
 * Normalise is what brings the peak back to a chosen level. Loops over channels step by frame
 * times channel count, while the level queries treat the samples as one flat run. RemoveDc and
 * FadeOut alter sample values and so can move the peak, which makes Normalise useful after them
 * rather than before.
 */
#include "backends/procedural/PcmClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace twintilt {

PcmClip::PcmClip(int channelCount, std::size_t frameCount)
    : channels(channelCount), samples(frameCount * static_cast<std::size_t>(channelCount), 0.0f) {
    assert(channelCount == 1 || channelCount == 2);
}

std::size_t PcmClip::FramesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void PcmClip::Mix(const PcmClip& other, float gain) {
    assert(other.samples.size() == samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += other.samples[i] * gain;
}

float PcmClip::Peak() const {
    float peak = 0.0f;
    for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

float PcmClip::Rms(std::size_t firstFrame, std::size_t frameCount) const {
    // Clamping both ends makes a start past the clip an empty range, which returns 0 instead of
    // dividing by zero.
    const std::size_t first = std::min(firstFrame, Frames());
    const std::size_t last = std::min(Frames(), first + frameCount);
    if (last == first) return 0.0f;
    double sum = 0.0;
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t i = first * width; i < last * width; ++i) sum += double{samples[i]} * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>((last - first) * width)));
}

float PcmClip::Mean() const {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (const float sample : samples) sum += sample;
    return static_cast<float>(sum / static_cast<double>(samples.size()));
}

void PcmClip::RemoveDc(bool circular) {
    // The pole sits just inside 1, at about 0.99715 for 20 Hz at 44100 frames per second; a pole
    // of 1 or more would never let the offset decay.
    const float pole = std::exp(-2.0f * std::numbers::pi_v<float> * 20.0f / kSampleRate);
    const std::size_t frames = Frames();
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t channel = 0; channel < width; ++channel) {
        float previousInput = 0.0f;
        float previousOutput = 0.0f;
        // A loop first runs once without writing, so the filter enters the clip in its steady state.
        if (circular && frames > 0) previousInput = samples[(frames - 1) * width + channel];
        // The warm-up pass leaves the samples untouched, so previousInput ends as the clip's last
        // original sample, just what the writing pass needs before frame 0.
        for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
            for (std::size_t frame = 0; frame < frames; ++frame) {
                float& sample = samples[frame * width + channel];
                const float output = sample - previousInput + pole * previousOutput;
                // The input must be kept before the sample is overwritten, because `sample` refers
                // to the stored value.
                previousInput = sample;
                previousOutput = output;
                if (pass == 1) sample = output;
            }
        }
    }
}

void PcmClip::FadeOut(double seconds) {
    const std::size_t frames = Frames();
    const std::size_t fade = std::min(frames, FramesFor(seconds));
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end: with a fade of 4 frames the last four gains are 0.75, 0.5,
        // 0.25 and 0.
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        const std::size_t frame = frames - 1 - i;
        for (std::size_t channel = 0; channel < width; ++channel) samples[frame * width + channel] *= gain;
    }
}

void PcmClip::Normalise(float peak) {
    const float current = Peak();
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (float& sample : samples) sample *= gain;
}

std::vector<std::int16_t> PcmClip::Int16() const {
    std::vector<std::int16_t> result(samples.size(), 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before scaling so that an overshoot saturates instead of overflowing 16
        // bits; -1 becomes -32767, never -32768.
        const float scaled = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        result[i] = static_cast<std::int16_t>(std::lround(scaled));
    }
    return result;
}

}  // namespace twintilt
