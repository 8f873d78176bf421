#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twintilt {

// Synthesised audio: interleaved float samples (full scale ±1) at 44100 frames per second, one
// or two channels. Renderers add into it; the level queries read it; Int16() hands it to a mixer.
class PcmClip {
public:
    static constexpr int kSampleRate = 44100;

    PcmClip() = default;
    PcmClip(int channelCount, std::size_t frameCount);

    // Whole frames in `seconds`, rounded to the nearest frame.
    [[nodiscard]] static std::size_t FramesFor(double seconds);

    [[nodiscard]] int Channels() const { return channels; }
    [[nodiscard]] std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    [[nodiscard]] double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
    [[nodiscard]] float Sample(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
    [[nodiscard]] const std::vector<float>& Samples() const { return samples; }
    void Add(std::size_t frame, int channel, float value) {
        samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] += value;
    }
    // Adds `other` (same channel count and length) scaled by `gain`.
    void Mix(const PcmClip& other, float gain);

    // Largest absolute sample.
    [[nodiscard]] float Peak() const;
    // Root mean square over `frameCount` frames from `firstFrame` (clamped to the clip), all channels.
    [[nodiscard]] float Rms(std::size_t firstFrame, std::size_t frameCount) const;
    [[nodiscard]] float Rms() const { return Rms(0, Frames()); }
    [[nodiscard]] float Mean() const;

    // A 20 Hz high-pass per channel. `circular`: the filter runs on as if the clip repeated, so a
    // loop's seam stays continuous.
    void RemoveDc(bool circular);
    // A linear fade to silence over the last `seconds`.
    void FadeOut(double seconds);
    // Scales so the peak is `peak` (a silent clip stays silent).
    void Normalise(float peak);

    // Rounded, clamped 16-bit samples, interleaved like Samples().
    [[nodiscard]] std::vector<std::int16_t> Int16() const;

private:
    int channels = 1;
    std::vector<float> samples;
};

}  // namespace twintilt
