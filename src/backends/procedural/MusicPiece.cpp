/*
 * Holds the music as data: five pieces, each built by its own function. A builder copies the
 * common instruments from BaseKit, adjusts some of them, then writes a loop and an intro as chords
 * and pattern strings, where the position of a character is its time. Find builds all the pieces
 * on its first call and hands out references to them. Each intro ends on the V chord, which leads
 * into the first chord of the loop.
 */
#include "backends/procedural/MusicPiece.h"

#include <algorithm>
#include <array>

namespace twintilt {

namespace {

using Mode = SynthFilter::Mode;

// The defaults suit drums: with a sustain of 0 the sound dies away after its decay however long
// the note is held. Held voices pass their own sustain and release.
SynthEnvelope Env(float attack, float decay, float sustain = 0.0f, float release = 0.02f) {
    return {attack, decay, sustain, release};
}

// Returns a fresh kit by value, so a piece can change its instruments without touching the others.
// Designated initialisers must keep the order in which the fields are declared; a field left out
// keeps its default.
MusicKit BaseKit() {
    MusicKit kit;
    // A falling tone gives the thump: 24 semitones are two octaves, so 150 Hz drops towards 37.5
    // Hz in 0.08 s. The 10 ms noise burst adds the click at the front.
    kit.kick = {
        {.hz = 150.0f,
         .sweepSemitones = -24.0f,
         .sweepSeconds = 0.08f,
         .envelope = Env(0.001f, 0.3f),
         .gain = 1.0f},
        {.waveform = Waveform::Noise,
         .hz = 0.0f,
         .envelope = Env(0.001f, 0.01f),
         .filter = Mode::LowPass,
         .cutoffHz = 3000.0f,
         .gain = 0.3f},
    };
    // Noise makes the rattle and a short triangle the body of the drum, falling from 190 Hz to
    // about 142 Hz. The body decays first, so the tail is only noise.
    kit.snare = {
        {.waveform = Waveform::Noise,
         .hz = 0.0f,
         .envelope = Env(0.001f, 0.16f),
         .filter = Mode::BandPass,
         .cutoffHz = 1800.0f,
         .resonance = 0.7f,
         .gain = 0.55f,
         .pan = 0.1f},
        {.waveform = Waveform::Triangle,
         .hz = 190.0f,
         .sweepSemitones = -5.0f,
         .sweepSeconds = 0.05f,
         .envelope = Env(0.001f, 0.09f),
         .gain = 0.5f},
    };
    // Noise has no pitch, so hz is 0 and the filter alone sets its colour.
    kit.hat = {{.waveform = Waveform::Noise,
                .hz = 0.0f,
                .envelope = Env(0.001f, 0.04f),
                .filter = Mode::HighPass,
                .cutoffHz = 7000.0f,
                .gain = 0.28f,
                .pan = 0.3f}};
    // Shares the pan of the closed hat so that both seem to be one instrument; the decay of 0.22 s
    // against 0.04 s tells them apart.
    kit.openHat = {{.waveform = Waveform::Noise,
                    .hz = 0.0f,
                    .envelope = Env(0.002f, 0.22f),
                    .filter = Mode::HighPass,
                    .cutoffHz = 6500.0f,
                    .gain = 0.2f,
                    .pan = 0.3f}};
    // Two noise layers on opposite sides widen the crash; the darker one rings on after the bright
    // one has faded.
    kit.crash = {
        {.waveform = Waveform::Noise,
         .hz = 0.0f,
         .envelope = Env(0.002f, 1.3f),
         .filter = Mode::HighPass,
         .cutoffHz = 3500.0f,
         .gain = 0.3f,
         .pan = -0.2f},
        {.waveform = Waveform::Noise,
         .hz = 0.0f,
         .envelope = Env(0.002f, 0.8f),
         .filter = Mode::BandPass,
         .cutoffHz = 9000.0f,
         .gain = 0.15f,
         .pan = 0.2f},
    };
    kit.bass = {.waveform = Waveform::Saw,
                .detuneSemitones = 0.05f,
                .envelope = Env(0.003f, 0.2f, 0.6f, 0.06f),
                .filter = Mode::LowPass,
                .cutoffHz = 900.0f,
                .resonance = 1.1f,
                .gain = 0.5f};
    // Sustain 0 makes each note a short pluck. The pan sets it opposite the hats and the lead.
    kit.arp = {.waveform = Waveform::Square,
               .pulseWidth = 0.3f,
               .envelope = Env(0.002f, 0.14f, 0.0f, 0.05f),
               .filter = Mode::LowPass,
               .cutoffHz = 3000.0f,
               .gain = 0.18f,
               .pan = -0.35f};
    kit.lead = {.waveform = Waveform::Square,
                .vibratoHz = 5.5f,
                .vibratoSemitones = 0.12f,
                .detuneSemitones = 0.07f,
                .envelope = Env(0.01f, 0.2f, 0.7f, 0.12f),
                .filter = Mode::LowPass,
                .cutoffHz = 3500.0f,
                .gain = 0.26f,
                .pan = 0.1f};
    // The slow attack and long release let chords swell and blend. It has the lowest gain in the
    // kit, to stay behind the other voices.
    kit.pad = {.waveform = Waveform::Saw,
               .detuneSemitones = 0.12f,
               .envelope = Env(0.35f, 0.5f, 0.8f, 0.6f),
               .filter = Mode::LowPass,
               .cutoffHz = 1400.0f,
               .gain = 0.09f};
    // The rise is in the filter, not in a pitch: its band climbs from 300 Hz to 6000 Hz, a little
    // over four octaves.
    kit.riser = {.waveform = Waveform::Noise,
                 .hz = 0.0f,
                 .filter = Mode::BandPass,
                 .cutoffHz = 300.0f,
                 .cutoffEndHz = 6000.0f,
                 .resonance = 1.4f,
                 .gain = 0.6f};
    return kit;
}

MusicPiece Action() {
    MusicPiece piece{
        .name = "action", .beatsPerMinute = 150.0f, .tonic = 57, .minor = true, .introOverlap = 0.1f};
    piece.kit = BaseKit();
    // A shorter decay and release than the base kit keep the quick repeated notes apart at this
    // tempo.
    piece.kit.bass.envelope = Env(0.002f, 0.12f, 0.5f, 0.04f);
    piece.kit.bass.cutoffHz = 1100.0f;
    piece.kit.arp.pulseWidth = 0.25f;
    piece.kit.arp.cutoffHz = 2800.0f;
    // A chord is its root in semitones from the tonic, with true for minor: {-7, true} is the iv
    // an octave down, since 5 - 12 = -7, and {-5} is the V, since 7 - 12 = -5. The lead's adjacent
    // literals join into one string of ten rows of 16 characters, one row per chord. A character
    // too many or too few shifts every note after it, and a new chord needs a new row.
    piece.loop = {
        .chords = {{0, true}, {-4}, {3}, {-2}, {0, true}, {-4}, {-7, true}, {-5}, {-7, true}, {-5}},
        .kick = "x...x...x...x...",
        .snare = "....x.......x...",
        .lastBarSnare = "....x..gx.x.xgxx",
        .hat = "x.o.x.o.x.o.x.ox",
        .bass = "r-r-o-r-r-r-o-f-",
        .arp = "0234023402340234",
        .lead =
            "4-.47-6-4-2-0-2-"
            "5---7-9-7-5-2-4-"
            "4-.49-8-6-4-2-4-"
            "6---8-a-8-6-3---"
            "7-.79-7-b-9-7-4-"
            "9---7-5-7-9-c-9-"
            "a-.ac-a-7-5-3-5-"
            "4---8-b-8---4---"
            "3-------5-------"
            "1-------4---8-b-",
        .crash = true,
    };
    // Leaves the lead out and adds the pad and riser, which the loop lacks, so the tune's entry
    // marks the start of the loop.
    piece.intro = {
        .chords = {{-7, true}, {-7, true}, {-5}},
        .kick = "x...x...x...x...",
        .snare =
            "....x.......x..."
            "x.x.x.x.xxxxxxxx",
        .hat = "x.x.x.x.x.x.x.x.",
        .bass = "r-r-r-r-r-r-r-r-",
        .arp = "0234023402340234",
        .pad = true,
        .riser = true,
    };
    return piece;
}

MusicPiece MainMenu() {
    MusicPiece piece{.name = "mainmenu", .beatsPerMinute = 120.0f, .tonic = 53, .minor = false};
    piece.kit = BaseKit();
    // A triangle has much weaker overtones than a square and sounds softer at the same level, so
    // the gain goes up from 0.26 to 0.4.
    piece.kit.lead.waveform = Waveform::Triangle;
    piece.kit.lead.envelope = Env(0.02f, 0.3f, 0.7f, 0.25f);
    piece.kit.lead.gain = 0.4f;
    piece.kit.arp.waveform = Waveform::Triangle;
    piece.kit.arp.gain = 0.25f;
    piece.kit.bass.cutoffHz = 600.0f;
    piece.kit.pad.cutoffHz = 1200.0f;
    // The chords are I, vi, IV and V, while the lead has eight rows of 16, so the melody is twice
    // as long as the progression.
    piece.loop = {
        .chords = {{0}, {-3, true}, {5}, {-5}},
        .kick = "x.....x.x.......",
        .snare = "....x.......x...",
        .lastBarSnare = "....x.......x.gg",
        .hat = "x.g.x.g.x.g.x.g.",
        .bass = "r-----r-r---f---",
        .arp = "0.1.2.3.2.1.2.3.",
        .lead =
            "4-------2---4-7-"
            "9-------7---5---"
            "7-------5---3---"
            "4-------6---8---"
            "b-------9---7-9-"
            "c-------9---7---"
            "a---c---a---7---"
            "8-------6---4---",
        .pad = true,
        .crash = true,
    };
    piece.intro = {
        .chords = {{-5}},
        .kick = "x.......x.......",
        .hat = "x.g.x.g.x.g.x.g.",
        .bass = "r-------r-------",
        .arp = "0.1.2.3.2.1.2.3.",
        .pad = true,
        .riser = true,
    };
    return piece;
}

MusicPiece GameOver() {
    MusicPiece piece{.name = "gameover", .beatsPerMinute = 120.0f, .tonic = 50, .minor = true};
    piece.kit = BaseKit();
    // A sine with a slow attack and a wider vibrato than the base lead sings instead of punching.
    piece.kit.lead.waveform = Waveform::Sine;
    piece.kit.lead.vibratoHz = 5.0f;
    piece.kit.lead.vibratoSemitones = 0.2f;
    piece.kit.lead.envelope = Env(0.05f, 0.3f, 0.8f, 0.4f);
    piece.kit.lead.gain = 0.45f;
    piece.kit.arp.waveform = Waveform::Triangle;
    piece.kit.arp.gain = 0.22f;
    piece.kit.bass.cutoffHz = 500.0f;
    piece.kit.pad.cutoffHz = 900.0f;
    // One snare stroke in the middle of the bar, where the other pieces have two, makes the beat
    // feel half as fast at the same tempo as the menu.
    piece.loop = {
        .chords = {{0, true}, {-4}, {5, true}, {-5}},
        .kick = "x.........x.....",
        .snare = "........x.......",
        .lastBarSnare = "........x.....gg",
        .hat = "x...g...x...g...",
        .bass = "r-----------r---",
        .arp = "0.2.3.2.0.2.3.2.",
        .lead =
            "4-----------2---"
            "2-------0-------"
            "3-------5---3---"
            "1-------4-------",
        .pad = true,
        .crash = true,
    };
    // A falling phrase over iv and V that comes to rest on the loop's first chord.
    piece.intro = {
        .chords = {{5, true}, {-5}},
        .kick = "x.......x...x.x.",
        .bass = "r-------r-------",
        .lead =
            "a-7-5-3-"
            "4-------1-------",
        .pad = true,
    };
    return piece;
}

MusicPiece Tutorial() {
    MusicPiece piece{.name = "tutorial", .beatsPerMinute = 80.0f, .tonic = 55, .minor = false};
    piece.kit = BaseKit();
    piece.kit.lead.waveform = Waveform::Triangle;
    piece.kit.lead.envelope = Env(0.01f, 0.25f, 0.6f, 0.2f);
    piece.kit.lead.gain = 0.4f;
    piece.kit.arp.waveform = Waveform::Sine;
    piece.kit.arp.gain = 0.3f;
    piece.kit.bass.waveform = Waveform::Square;
    piece.kit.bass.cutoffHz = 500.0f;
    // The hat plays only between the kick and snare strokes, at steps 2, 6, 10 and 14, which keeps
    // the slow beat moving. The chords are I, IV, vi and V.
    piece.loop = {
        .chords = {{0}, {5}, {-3, true}, {-5}},
        .kick = "x.......x.......",
        .snare = "....x.......x...",
        .lastBarSnare = "....x.......x.g.",
        .hat = "..x...x...x...x.",
        .bass = "r-------f-------",
        .arp = "0.1.2.1.0.1.2.1.",
        .lead =
            "4---2---0---2---"
            "3---5---7---5---"
            "2---0---5---7---"
            "4---6---8---6---",
        .pad = true,
    };
    piece.intro = {
        .chords = {{-5}},
        .kick = "x.......x.......",
        .bass = "r-------f-------",
        .arp = "0.1.2.1.0.1.2.1.",
        .pad = true,
        .riser = true,
    };
    return piece;
}

// The piece for names that Find does not know: plain patterns on the unchanged base kit, with no
// lead.
MusicPiece Generic() {
    MusicPiece piece{.name = "", .beatsPerMinute = 120.0f, .tonic = 48, .minor = true};
    piece.kit = BaseKit();
    piece.loop = {
        .chords = {{0, true}, {-4}, {3}, {-2}},
        .kick = "x...x...x...x...",
        .snare = "....x.......x...",
        .hat = "x.x.x.x.x.x.x.x.",
        .bass = "r-r-r-r-r-r-r-r-",
        .arp = "0123012301230123",
    };
    piece.intro = {
        .chords = {{-5}},
        .kick = "x...x...x...x...",
        .bass = "r-r-r-r-r-r-r-r-",
        .riser = true,
    };
    return piece;
}

}  // namespace

// Compares names exactly, including case, and never fails. The pieces are built once and live
// until the program ends, so callers may keep the reference.
const MusicPiece& MusicPiece::Find(std::string_view name) {
    // Generic() must stay last, because an unmatched search returns the last element; a new piece
    // goes before it and raises the array size.
    static const std::array<MusicPiece, 5> pieces{Action(), MainMenu(), GameOver(), Tutorial(), Generic()};
    // The last piece is the fallback: the search stops before it and lands on it.
    const auto found = std::find_if(pieces.begin(), pieces.end() - 1,
                                    [&](const MusicPiece& piece) { return piece.name == name; });
    return *found;
}

}  // namespace twintilt
