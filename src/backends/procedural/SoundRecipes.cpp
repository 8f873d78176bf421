/*
 * Turns a sound group's name into the stacked voices that make its sound. Layers draws a pitch
 * factor, looks the group up in a constant table and calls the recipe found there, or a generic
 * one when the name is unknown. A recipe only describes voices, their start times and how long
 * they are held; rendering them is left to the caller. Recipes multiply their tone frequencies by
 * the pitch factor, so the intervals inside a sound survive a variation. The generator passed in
 * is the only state that changes, and the order of draws from it decides the result.
 */
#include "backends/procedural/SoundRecipes.h"

#include <array>
#include <cmath>

#include "backends/procedural/SynthRandom.h"

namespace twintilt {

namespace {

using Mode = SynthFilter::Mode;

// With sustain left at 0 the level has already fallen to nothing when the decay ends, so the short
// release has little left to fade. A layer meant to ring on at a level needs a sustain of its own
// and a gate longer than attack plus decay.
SynthEnvelope Env(float attack, float decay, float sustain = 0.0f, float release = 0.02f) {
    return {attack, decay, sustain, release};
}

// A percussive layer: held through attack and decay, then released.
SoundLayer Hit(const SynthVoice& voice, float start = 0.0f) {
    // The gate follows from the envelope, so changing a decay also changes the layer's length:
    // Env(0.001, 0.12) is held for 0.121 s and then has its 0.02 s release.
    return {voice, start, voice.envelope.attack + voice.envelope.decay};
}

using Recipe = std::vector<SoundLayer> (*)(float pitch, SynthRandom& random);

// Shared body of the left and right shots: a falling tone, a 0.03 s noise click for the attack and
// a low thump. The sweep of -24 semitones is two octaves, so a 1000 Hz start heads for 250 Hz
// while the low-pass closes from 6000 to 1500 Hz. The click ignores pitch, so variations move only
// the two tones.
std::vector<SoundLayer> Shot(float pitch, Waveform waveform, float hz) {
    return {
        Hit({.waveform = waveform,
             .pulseWidth = 0.35f,
             .hz = hz * pitch,
             .sweepSemitones = -24.0f,
             .sweepSeconds = 0.12f,
             .envelope = Env(0.001f, 0.12f),
             .filter = Mode::LowPass,
             .cutoffHz = 6000.0f,
             .cutoffEndHz = 1500.0f,
             .gain = 0.6f}),
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.001f, 0.03f),
             .filter = Mode::BandPass,
             .cutoffHz = 3000.0f,
             .resonance = 1.0f,
             .gain = 0.4f}),
        Hit({.hz = 180.0f * pitch, .sweepSemitones = -12.0f, .envelope = Env(0.001f, 0.08f), .gain = 0.5f}),
    };
}

// The generator goes unused but stays in the signature, because the table holds plain function
// pointers of the Recipe type.
std::vector<SoundLayer> ShotLeft(float pitch, SynthRandom&) { return Shot(pitch, Waveform::Square, 1000.0f); }

// A brighter waveform and a start about 2.9 semitones above the left shot (1180 / 1000) tell the
// two sides apart at equal pitch.
std::vector<SoundLayer> ShotRight(float pitch, SynthRandom&) { return Shot(pitch, Waveform::Saw, 1180.0f); }

// Gates of 0.071 s and 0.021 s keep it shorter than Shot, so quick repeats overlap less. Falling
// 19 semitones takes the tone to about a third of its start, 1600 to 534 Hz.
std::vector<SoundLayer> ShotRapid(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Square,
             .hz = 1600.0f * pitch,
             .sweepSemitones = -19.0f,
             .envelope = Env(0.001f, 0.07f),
             .filter = Mode::LowPass,
             .cutoffHz = 5000.0f,
             .gain = 0.5f}),
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.001f, 0.02f),
             .filter = Mode::HighPass,
             .cutoffHz = 4000.0f,
             .gain = 0.35f}),
    };
}

// The two tones start two octaves apart, at 220 and 880 Hz, and share the same rise of 12
// semitones in 0.3 s, so they stay two octaves apart up to 440 and 1760 Hz. Change both sweeps
// together or the interval drifts. The band-pass climbs from 800 to 3000 Hz over the saw, and the
// noise marks the start.
std::vector<SoundLayer> ShotLance(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Saw,
             .hz = 220.0f * pitch,
             .sweepSemitones = 12.0f,
             .sweepSeconds = 0.3f,
             .detuneSemitones = 0.1f,
             .envelope = Env(0.005f, 0.35f, 0.0f, 0.05f),
             .filter = Mode::BandPass,
             .cutoffHz = 800.0f,
             .cutoffEndHz = 3000.0f,
             .resonance = 2.0f,
             .gain = 0.6f}),
        Hit({.hz = 880.0f * pitch,
             .sweepSemitones = 12.0f,
             .sweepSeconds = 0.3f,
             .vibratoHz = 18.0f,
             .vibratoSemitones = 0.3f,
             .envelope = Env(0.01f, 0.3f),
             .gain = 0.3f}),
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.001f, 0.05f),
             .filter = Mode::BandPass,
             .cutoffHz = 5000.0f,
             .gain = 0.3f}),
    };
}

// Noise has no tone to shift, so here the pitch scales its filter cutoffs instead: two semitones
// up (a factor of 1.122) moves the 400 to 2500 Hz band to about 449 to 2806 Hz. The two low tones
// supply the launch's weight under it.
std::vector<SoundLayer> ShotRocket(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.02f, 0.5f),
             .filter = Mode::BandPass,
             .cutoffHz = 400.0f * pitch,
             .cutoffEndHz = 2500.0f * pitch,
             .resonance = 1.2f,
             .gain = 0.9f}),
        Hit({.hz = 110.0f * pitch,
             .sweepSemitones = -12.0f,
             .sweepSeconds = 0.2f,
             .envelope = Env(0.002f, 0.25f),
             .gain = 0.7f}),
        Hit({.waveform = Waveform::Square,
             .pulseWidth = 0.3f,
             .hz = 70.0f * pitch,
             .envelope = Env(0.002f, 0.2f),
             .filter = Mode::LowPass,
             .cutoffHz = 400.0f,
             .gain = 0.3f}),
    };
}

// The square lies an octave under the triangle with the same sweep, so both fall together. The
// fast vibrato is on the triangle alone and makes it warble against the steady square, which stops
// sooner (0.122 s against 0.182 s).
std::vector<SoundLayer> EnemyShot(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Triangle,
             .hz = 520.0f * pitch,
             .sweepSemitones = -12.0f,
             .vibratoHz = 25.0f,
             .vibratoSemitones = 0.8f,
             .envelope = Env(0.002f, 0.18f),
             .gain = 0.6f}),
        Hit({.waveform = Waveform::Square,
             .hz = 260.0f * pitch,
             .sweepSemitones = -12.0f,
             .envelope = Env(0.002f, 0.12f),
             .filter = Mode::LowPass,
             .cutoffHz = 1500.0f,
             .gain = 0.3f}),
    };
}

// The noise gives the same click at every pitch; variations are heard in the tone, which drops 18
// semitones, from 900 to about 318 Hz.
std::vector<SoundLayer> ProjectileHit(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.001f, 0.05f),
             .filter = Mode::HighPass,
             .cutoffHz = 2000.0f,
             .gain = 0.6f}),
        Hit({.hz = 900.0f * pitch, .sweepSemitones = -18.0f, .envelope = Env(0.001f, 0.06f), .gain = 0.5f}),
    };
}

// Builds the ring from a table and then adds a noise click and a low square knock, which have
// ended long before the lowest partial's 0.351 s gate does.
std::vector<SoundLayer> PlayerBlock(float pitch, SynthRandom&) {
    // Inharmonic partials ring like struck metal.
    constexpr std::array<std::array<float, 3>, 4> partials{
        {{523.0f, 0.35f, 0.5f}, {1347.0f, 0.25f, 0.3f}, {2213.0f, 0.18f, 0.2f}, {3120.0f, 0.1f, 0.12f}}};
    std::vector<SoundLayer> layers;
    // Each row reads as frequency, decay, gain. Higher partials are both shorter and quieter, so
    // the ring darkens as it fades; the ratios to 523 Hz (about 2.58, 4.23 and 5.97) are kept off
    // whole numbers, or the ring would fuse into one musical note.
    for (const auto& [hz, decay, gain] : partials) {
        layers.push_back(Hit({.hz = hz * pitch, .envelope = Env(0.001f, decay), .gain = gain}));
    }
    layers.push_back(Hit({.waveform = Waveform::Noise,
                          .hz = 0.0f,
                          .envelope = Env(0.001f, 0.02f),
                          .filter = Mode::BandPass,
                          .cutoffHz = 4000.0f,
                          .gain = 0.4f}));
    layers.push_back(Hit({.waveform = Waveform::Square,
                          .hz = 130.0f * pitch,
                          .envelope = Env(0.001f, 0.08f),
                          .filter = Mode::LowPass,
                          .cutoffHz = 900.0f,
                          .gain = 0.3f}));
    return layers;
}

// The body drops an octave, 200 to 100 Hz, in 0.1 s, which fits inside its 0.141 s gate, so the
// whole drop is heard. The noise darkens alongside it and the square adds a short edge.
std::vector<SoundLayer> EnemyHit(float pitch, SynthRandom&) {
    return {
        Hit({.hz = 200.0f * pitch,
             .sweepSemitones = -12.0f,
             .sweepSeconds = 0.1f,
             .envelope = Env(0.001f, 0.14f),
             .gain = 0.8f}),
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.001f, 0.08f),
             .filter = Mode::LowPass,
             .cutoffHz = 2500.0f,
             .cutoffEndHz = 500.0f,
             .gain = 0.5f}),
        Hit({.waveform = Waveform::Square,
             .hz = 110.0f * pitch,
             .envelope = Env(0.001f, 0.06f),
             .filter = Mode::LowPass,
             .cutoffHz = 800.0f,
             .gain = 0.3f}),
    };
}

// The square is written out without Hit because its sustain is 1.0: the gate of 0.1 s, not the end
// of the decay at 0.052 s, decides how long it holds. Gate and release add up to 0.35 s, less than
// the 0.4 s sweep, so the sound ends before the fall is complete.
std::vector<SoundLayer> EnemyKill(float pitch, SynthRandom& random) {
    // The game plays a kill at half volume, so the burst is dense: a low square held at full for
    // a tenth of a second carries the level (its crest is near 1), with a thin crunch on top.
    return {
        {{.waveform = Waveform::Square,
          .hz = 200.0f * pitch,
          .sweepSemitones = -17.0f,
          .sweepSeconds = 0.4f,
          .envelope = Env(0.002f, 0.05f, 1.0f, 0.25f),
          .gain = 1.0f},
         0.0f,
         0.1f},
        Hit({.waveform = Waveform::Noise,
             .hz = random.Range(900.0f, 1400.0f) * pitch,
             .envelope = Env(0.002f, 0.45f),
             .filter = Mode::LowPass,
             .cutoffHz = 3000.0f,
             .cutoffEndHz = 200.0f,
             .gain = 0.04f}),
    };
}

std::vector<SoundLayer> TargetHit(float pitch, SynthRandom&) {
    // An alarm nothing else in the game sounds like: a two-tone klaxon of four beeps over a thud.
    constexpr std::array<float, 2> tones{988.0f, 740.0f};
    // Beeps start every 0.11 s: at 0, 0.11, 0.22 and 0.33 s. The 0.015 s release fits in the 0.025
    // s gap, so the beeps stay separate; a longer release would blur them together.
    constexpr float beep = 0.085f, gap = 0.025f;
    std::vector<SoundLayer> layers{
        Hit({.hz = 90.0f * pitch, .sweepSemitones = -12.0f, .envelope = Env(0.002f, 0.25f), .gain = 0.6f}),
    };
    // The index picks the tone by parity, giving 988, 740, 988, 740 Hz. The gate is passed
    // explicitly because the 0.85 sustain holds the level well past the 0.023 s of attack and
    // decay.
    for (int i = 0; i < 4; ++i) {
        layers.push_back({{.waveform = Waveform::Square,
                           .pulseWidth = 0.4f,
                           .hz = tones[static_cast<std::size_t>(i % 2)] * pitch,
                           .envelope = Env(0.003f, 0.02f, 0.85f, 0.015f),
                           .filter = Mode::LowPass,
                           .cutoffHz = 4500.0f,
                           .gain = 0.5f},
                          static_cast<float>(i) * (beep + gap),
                          beep});
    }
    return layers;
}

std::vector<SoundLayer> TargetHeal(float pitch, SynthRandom&) {
    // A rising major arpeggio with a shimmer an octave above.
    constexpr std::array<float, 4> notes{523.25f, 659.26f, 783.99f, 1046.5f};
    std::vector<SoundLayer> layers;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Notes start 0.07 s apart but are held for 0.253 s, so they pile up into a chord as the
        // arpeggio climbs. The fourth starts at 0.21 s.
        const float start = 0.07f * static_cast<float>(i);
        layers.push_back(Hit({.waveform = Waveform::Triangle,
                              .hz = notes[i] * pitch,
                              .envelope = Env(0.003f, 0.25f),
                              .gain = 0.5f},
                             start));
        // Shares its note's start time and lasts slightly longer (0.31 s against 0.253 s), so the
        // octave lingers after the note itself.
        layers.push_back(Hit({.hz = 2.0f * notes[i] * pitch,
                              .vibratoHz = 6.0f,
                              .vibratoSemitones = 0.1f,
                              .envelope = Env(0.01f, 0.3f),
                              .gain = 0.15f},
                             start));
    }
    return layers;
}

// The gates run from 1.2 to 1.4 s, much longer than those of the hits and shots. The saw falls
// three octaves, 300 to 37.5 Hz, and the low tone one, 70 to 35 Hz; both sweeps finish shortly
// before their gates do, so the sound settles at the bottom before it ends.
std::vector<SoundLayer> TargetKill(float pitch, SynthRandom&) {
    return {
        Hit({.waveform = Waveform::Noise,
             .hz = 0.0f,
             .envelope = Env(0.002f, 1.4f),
             .filter = Mode::LowPass,
             .cutoffHz = 5000.0f,
             .cutoffEndHz = 80.0f,
             .gain = 1.0f}),
        Hit({.waveform = Waveform::Saw,
             .hz = 300.0f * pitch,
             .sweepSemitones = -36.0f,
             .sweepSeconds = 1.2f,
             .detuneSemitones = 0.3f,
             .envelope = Env(0.005f, 1.3f),
             .filter = Mode::LowPass,
             .cutoffHz = 2000.0f,
             .cutoffEndHz = 200.0f,
             .gain = 0.5f}),
        Hit({.hz = 70.0f * pitch,
             .sweepSemitones = -12.0f,
             .sweepSeconds = 1.0f,
             .envelope = Env(0.002f, 1.2f),
             .gain = 0.9f}),
    };
}

// The gate of 0.05 s is shorter than attack plus decay (0.122 s), so each blip is released partway
// through its decay and fades over 0.06 s. Hit would hold it to the end of the decay and lose that
// quick cut.
std::vector<SoundLayer> PickupHit(float pitch, SynthRandom&) {
    const SynthVoice blip{.waveform = Waveform::Square,
                          .hz = 987.77f * pitch,
                          .envelope = Env(0.002f, 0.12f, 0.0f, 0.06f),
                          .filter = Mode::LowPass,
                          .cutoffHz = 6000.0f,
                          .gain = 0.4f};
    // A copy with only the frequency changed keeps both blips alike in timbre. The second is a
    // fourth higher and starts at 0.06 s, while the first is still releasing.
    SynthVoice higher = blip;
    higher.hz = 1318.5f * pitch;
    return {{blip, 0.0f, 0.05f}, {higher, 0.06f, 0.05f}};
}

std::vector<SoundLayer> PickupDestroyed(float pitch, SynthRandom& random) {
    std::vector<SoundLayer> layers{Hit({.waveform = Waveform::Noise,
                                        .hz = 0.0f,
                                        .envelope = Env(0.001f, 0.35f),
                                        .filter = Mode::HighPass,
                                        .cutoffHz = 3000.0f,
                                        .gain = 0.5f})};
    // Glassy pings scattered over the first part of the shatter.
    for (int i = 0; i < 4; ++i) {
        // Frequency and start are drawn in separate statements to fix their order. Drawn inside
        // the call's arguments, the order would be up to the compiler, and one clip name could
        // sound different between builds.
        const float hz = random.Range(2000.0f, 5000.0f) * pitch;
        const float start = random.Range(0.0f, 0.12f);
        layers.push_back(Hit({.hz = hz, .envelope = Env(0.001f, 0.15f), .gain = 0.2f}, start));
    }
    return layers;
}

// Two equal voices at different frequencies, the second starting at 0.04 s while the first is in
// its 0.04 s release, so they join smoothly. The decay is longer than the 0.03 s gate, so it sets
// how much level is left when the release begins. The result holds exactly two layers, first tone
// first, and Pause depends on that.
std::vector<SoundLayer> TwoTone(float pitch, Waveform waveform, float first, float second, float decay) {
    const SynthVoice tone{
        .waveform = waveform, .hz = first * pitch, .envelope = Env(0.002f, decay, 0.0f, 0.04f), .gain = 0.5f};
    SynthVoice next = tone;
    next.hz = second * pitch;
    return {{tone, 0.0f, 0.03f}, {next, 0.04f, 0.03f}};
}

std::vector<SoundLayer> Cursor(float pitch, SynthRandom&) {
    return TwoTone(pitch, Waveform::Triangle, 880.0f, 1320.0f, 0.07f);
}

// Cursor's two notes in reverse order, so it falls where Cursor rises.
std::vector<SoundLayer> CursorOff(float pitch, SynthRandom&) {
    return TwoTone(pitch, Waveform::Triangle, 1320.0f, 880.0f, 0.07f);
}

std::vector<SoundLayer> Pause(float pitch, SynthRandom&) {
    auto layers = TwoTone(pitch, Waveform::Triangle, 660.0f, 495.0f, 0.15f);
    // Moves the second tone from 0.04 to 0.08 s. The first ends at 0.07 s (gate 0.03 plus release
    // 0.04), so here the tones are heard apart.
    layers[1].startSeconds = 0.08f;
    // A quiet overtone an octave above the first tone, sounding together with it.
    layers.push_back({{.hz = 1320.0f * pitch, .envelope = Env(0.002f, 0.1f), .gain = 0.12f}, 0.0f, 0.03f});
    return layers;
}

// A swell timed to land on a chime: the noise rises for 0.25 s and fades over 0.35 s while the
// tone climbs two octaves, 220 to 880 Hz, in 0.5 s. The chime enters at 0.45 s, just before the
// climb ends, at 1760 Hz, an octave above its goal. Changing a sweep time means moving the chime
// too.
std::vector<SoundLayer> Troca(float pitch, SynthRandom&) {
    return {
        {{.waveform = Waveform::Noise,
          .hz = 0.0f,
          .envelope = Env(0.25f, 0.35f),
          .filter = Mode::BandPass,
          .cutoffHz = 300.0f,
          .cutoffEndHz = 4000.0f,
          .resonance = 1.5f,
          .gain = 0.8f},
         0.0f,
         0.6f},
        Hit({.hz = 220.0f * pitch,
             .sweepSemitones = 24.0f,
             .sweepSeconds = 0.5f,
             .vibratoHz = 7.0f,
             .vibratoSemitones = 0.3f,
             .envelope = Env(0.05f, 0.5f),
             .gain = 0.3f}),
        Hit({.waveform = Waveform::Triangle,
             .hz = 1760.0f * pitch,
             .envelope = Env(0.002f, 0.2f),
             .gain = 0.2f},
            0.45f),
    };
}

std::vector<SoundLayer> Generic(float pitch, SynthRandom& random) {
    // Drawn once and used by both layers, so the upper one stays exactly an octave above, whatever
    // the draw.
    const float hz = random.Range(400.0f, 1000.0f) * pitch;
    return {
        Hit({.hz = hz, .envelope = Env(0.002f, 0.15f), .gain = 0.6f}),
        Hit({.waveform = Waveform::Square,
             .hz = 2.0f * hz,
             .envelope = Env(0.002f, 0.08f),
             .filter = Mode::LowPass,
             .cutoffHz = 4000.0f,
             .gain = 0.15f}),
    };
}

struct Entry {
    std::string_view group;
    Recipe recipe;
};

// The size must match the number of rows. Too many rows fail to compile, but too few compile and
// leave blank entries with a null recipe, which a lookup of an empty group name would match and
// Layers would then call.
constexpr std::array<Entry, 19> kRecipes{{
    {"shotLeft", ShotLeft},
    {"shotRight", ShotRight},
    {"shotRapid", ShotRapid},
    {"shotLance", ShotLance},
    {"shotRocket", ShotRocket},
    {"enemyShot", EnemyShot},
    {"projectileHit", ProjectileHit},
    {"playerBlock", PlayerBlock},
    {"enemyHit", EnemyHit},
    {"enemyKill", EnemyKill},
    {"targetHit", TargetHit},
    {"targetHeal", TargetHeal},
    {"targetKill", TargetKill},
    {"pickupHit", PickupHit},
    {"pickupDestroyed", PickupDestroyed},
    {"cursor", Cursor},
    {"cursorOff", CursorOff},
    {"pause", Pause},
    {"troca", Troca},
}};

// Matches the whole name, case included, and returns a pointer into the constant table, valid for
// the life of the program, or null when there is no such group.
const Entry* Find(std::string_view group) {
    for (const Entry& entry : kRecipes) {
        if (entry.group == group) return &entry;
    }
    return nullptr;
}

// Variations step around the group's pitch in whole semitones; the clip's own random jitter
// keeps two clips of the same step apart.
float Pitch(int variation, SynthRandom& random) {
    constexpr std::array<float, 5> steps{0.0f, 1.0f, -1.0f, 2.0f, -2.0f};
    // Variation 1 is the unshifted one, and zero or negative numbers count as 1. Higher numbers
    // wrap: 2 to 5 give +1, -1, +2, -2 and 6 gives 0 again.
    const auto index = static_cast<std::size_t>(variation > 0 ? variation - 1 : 0) % steps.size();
    // Twelve semitones double the frequency. Variation 4 with a jitter of 0.1 gives 2^(2.1/12),
    // about 1.129. A jitter of at most 0.3 either way leaves neighbouring steps at least 0.4
    // semitones apart.
    return std::exp2((steps[index] + random.Range(-0.3f, 0.3f)) / 12.0f);
}

}  // namespace

// False means Layers would fall back to the generic blip for this group.
bool SoundRecipes::Has(std::string_view group) { return Find(group) != nullptr; }

std::vector<SoundLayer> SoundRecipes::Layers(std::string_view group, int variation, SynthRandom& random) {
    // Pitch takes the first draw, before the recipe takes its own. Swapping the two, or adding a
    // draw ahead of them, changes how existing clips sound.
    const float pitch = Pitch(variation, random);
    const Entry* entry = Find(group);
    return entry != nullptr ? entry->recipe(pitch, random) : Generic(pitch, random);
}

}  // namespace twintilt
