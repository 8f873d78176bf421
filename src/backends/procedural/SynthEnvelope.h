#pragma once

namespace twintilt {

// ADSR level of one note: a linear attack, then decay and release that fall fast and settle (a
// squared curve). Starts and ends at 0, so a note never clicks.
struct SynthEnvelope {
    float attack = 0.002f;  // seconds
    float decay = 0.1f;     // seconds
    float sustain = 1.0f;   // level while held, 0..1
    float release = 0.05f;  // seconds

    // Level `t` seconds after the note began, for a note held `gate` seconds.
    [[nodiscard]] float Level(float t, float gate) const;
    // Seconds until the note is silent.
    [[nodiscard]] float Duration(float gate) const { return gate + release; }
};

}  // namespace twintilt
