#pragma once

namespace twintilt {

// A state-variable filter (trapezoidal, stable under fast cutoff changes): low-, high- or
// band-pass with a resonance (Q, 0.707 is flat).
class SynthFilter {
public:
    enum class Mode { Off, LowPass, HighPass, BandPass };

    SynthFilter(Mode filterMode, float resonance);

    // Cutoff in Hz, clamped below the Nyquist frequency.
    void SetCutoff(float hz);
    [[nodiscard]] float Process(float input);

private:
    Mode mode;
    float damping;  // 1 / Q
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float state1 = 0.0f;
    float state2 = 0.0f;
};

}  // namespace twintilt
