/*
 * Renders a named piece of music into a stereo clip, as a loop or as the intro that leads into it.
 * The clip's name picks the piece and section; the length decides how many bars are laid out and
 * where the first one starts. A state object walks the step grid, placing drums, bass and pad in a
 * dry clip and lead and arpeggio in a second one that gets the echo. Whole-clip passes then mix
 * and level the result. One-shot and sliced rendering run the same units of work.
 */
#include "backends/procedural/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "backends/procedural/MusicPiece.h"
#include "backends/procedural/SynthDelay.h"
#include "backends/procedural/SynthRandom.h"

namespace twintilt {

namespace {

constexpr int kStepsPerBar = 16;
// An intro's tails ring on over the loop's start; they are cut at its end, so its last moment fades.
constexpr double kFadeSeconds = 0.02;

struct ClipName {
    std::string_view piece;
    bool intro = false;
};

// Cuts at the last underscore, so "boss_fight_intro" gives the piece "boss_fight" and an intro. No
// underscore, or another suffix, counts as a loop. The views borrow the caller's characters.
ClipName Split(std::string_view clipName) {
    const std::size_t separator = clipName.rfind('_');
    if (separator == std::string_view::npos) return {clipName, false};
    return {clipName.substr(0, separator), clipName.substr(separator + 1) == "intro"};
}

float NoteHz(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

// Semitones above the tonic, with an octave added for every seven degrees: degree 9 in minor is
// table entry 2 plus an octave, 3 + 12 = 15. The degree must not be negative, since it indexes the
// table.
int ScaleDegree(int degree, bool minor) {
    constexpr std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
    constexpr std::array<int, 7> naturalMinor{0, 2, 3, 5, 7, 8, 10};
    const auto index = static_cast<std::size_t>(degree % 7);
    return (minor ? naturalMinor[index] : major[index]) + 12 * (degree / 7);
}

// Semitones above the tonic, climbing through the triad and on into higher octaves: index 4 on a
// minor chord with root 5 gives 5 + 3 + 12 = 20.
int ChordTone(const MusicChord& chord, int index) {
    const std::array<int, 3> triad{0, chord.minor ? 3 : 4, 7};
    return chord.root + triad[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
}

// '0'-'9', 'a'-'e' as 0-14; -1 for anything else.
int Degree(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'e') return c - 'a' + 10;
    return -1;
}

// Plays one section of a piece on a grid of steps into a clip.
class SectionRenderer {
public:
    SectionRenderer(const MusicPiece& musicPiece, const MusicSection& musicSection, double firstBarSeconds,
                    int barCount, double barSeconds, bool isLoop, SynthRandom& synthRandom)
        : piece(musicPiece),
          section(musicSection),
          firstBar(firstBarSeconds),
          bars(barCount),
          stepSeconds(barSeconds / kStepsPerBar),
          loop(isLoop),
          random(synthRandom) {}

    [[nodiscard]] int Total() const { return bars * kStepsPerBar; }

    // Steps [from, to) of the grid: drums, bass and pad into `dry`; lead and arpeggio into `echoed`.
    void RenderSteps(PcmClip& dry, PcmClip& echoed, int from, int to) {
        for (int step = from; step < to; ++step) {
            const double t = firstBar + step * stepSeconds;
            // An intro's first bar may begin before the clip does.
            if (t < -1e-9) continue;
            const MusicChord& chord = ChordAt(step / kStepsPerBar);
            if (step == 0 && section.crash) Drum(dry, piece.kit.crash, t, 1.0f);
            if (step % kStepsPerBar == 0 && section.pad) Pad(dry, chord, t);
            // The voices share one random generator, so the order of these calls, and of the
            // steps, can affect the samples.
            Drums(dry, step, t);
            Bass(dry, chord, step, t);
            Arp(echoed, chord, step, t);
            Lead(echoed, step, t);
        }
    }

    // After the last step.
    void Finish(PcmClip& dry) {
        if (section.riser) Riser(dry);
    }

private:
    // A loop's patterns start at its first step; an intro's end at its last.
    [[nodiscard]] char At(const std::string& pattern, int step) const {
        if (pattern.empty()) return '.';
        const int size = static_cast<int>(pattern.size());
        if (loop) return pattern[static_cast<std::size_t>(step % size)];
        // With 32 steps and a 12-character pattern, step 31 is 0 from the end and reads index 11;
        // step 0 is 31 from the end and reads 11 - 31 % 12 = 4.
        const int fromEnd = Total() - 1 - step;
        return pattern[static_cast<std::size_t>(size - 1 - fromEnd % size)];
    }

    [[nodiscard]] const MusicChord& ChordAt(int bar) const {
        const int size = static_cast<int>(section.chords.size());
        // An intro of 3 bars over 4 chords plays chords 1, 2 and 3, so the last chord leads into
        // the downbeat. The section needs at least one chord, because the size is a divisor.
        const int index = loop ? bar % size : size - 1 - (bars - 1 - bar) % size;
        return section.chords[static_cast<std::size_t>(index)];
    }

    // Seconds a note on `step` is held: through the '-' steps after it (round the loop, or up to
    // an intro's end), a little short of the next note so repeated notes stay apart.
    [[nodiscard]] float Gate(const std::string& pattern, int step) const {
        int held = 1;
        // The bound on held ends the search when only holds follow; the modulo lets a note near a
        // loop's end carry on over its start.
        while (held < Total() && (loop || step + held < Total()) &&
               At(pattern, (step + held) % Total()) == '-') {
            ++held;
        }
        // With steps of 0.125 s, "r---" is held for 4 steps and sounds for 4 * 0.125 * 0.9 = 0.45
        // s.
        return static_cast<float>(held * stepSeconds * 0.9);
    }

    void Drum(PcmClip& clip, const std::vector<SynthVoice>& layers, double t, float velocity) {
        for (SynthVoice voice : layers) {
            voice.gain *= velocity;
            voice.Render(clip, t, voice.envelope.attack + voice.envelope.decay, random, loop);
        }
    }

    void Drums(PcmClip& clip, int step, double t) {
        // The fill applies to loops only and is indexed by the step within the bar, so it needs 16
        // characters.
        const bool lastBar = loop && step / kStepsPerBar == bars - 1 && !section.lastBarSnare.empty();
        const char snare = lastBar ? section.lastBarSnare[static_cast<std::size_t>(step % kStepsPerBar)]
                                   : At(section.snare, step);
        const auto velocity = [](char c) { return c == 'g' ? 0.4f : 1.0f; };
        const char kick = At(section.kick, step);
        if (kick == 'x' || kick == 'g') Drum(clip, piece.kit.kick, t, velocity(kick));
        if (snare == 'x' || snare == 'g') Drum(clip, piece.kit.snare, t, velocity(snare));
        const char hat = At(section.hat, step);
        if (hat == 'x' || hat == 'g') Drum(clip, piece.kit.hat, t, velocity(hat));
        if (hat == 'o') Drum(clip, piece.kit.openHat, t, 1.0f);
    }

    void Note(PcmClip& clip, const SynthVoice& instrument, int midiNote, double t, float gate) {
        SynthVoice voice = instrument;
        voice.hz = NoteHz(midiNote);
        voice.Render(clip, t, gate, random, loop);
    }

    void Pad(PcmClip& clip, const MusicChord& chord, double t) {
        const auto bar = static_cast<float>(stepSeconds * kStepsPerBar);
        for (int tone = 0; tone < 3; ++tone)
            Note(clip, piece.kit.pad, piece.tonic + ChordTone(chord, tone), t, bar);
    }

    void Bass(PcmClip& clip, const MusicChord& chord, int step, double t) {
        const char c = At(section.bass, step);
        // -1 marks a character that starts no note. Holds end up here too, as Gate has counted
        // them for the note before.
        const int offset = c == 'r' ? 0 : c == 'o' ? 12 : c == 'f' ? 7 : -1;
        if (offset < 0) return;
        // Two octaves below the tonic: with tonic 57 and chord root 0, 'r' plays note 33, which is
        // 55 Hz.
        Note(clip, piece.kit.bass, piece.tonic - 24 + chord.root + offset, t, Gate(section.bass, step));
    }

    void Arp(PcmClip& clip, const MusicChord& chord, int step, double t) {
        const char c = At(section.arp, step);
        if (c < '0' || c > '9') return;
        Note(clip, piece.kit.arp, piece.tonic + 12 + ChordTone(chord, c - '0'), t,
             static_cast<float>(stepSeconds * 0.5));
    }

    void Lead(PcmClip& clip, int step, double t) {
        const int degree = Degree(At(section.lead, step));
        if (degree < 0) return;
        Note(clip, piece.kit.lead, piece.tonic + 12 + ScaleDegree(degree, piece.minor), t,
             Gate(section.lead, step));
    }

    // Swells over the whole section and stops on its end.
    void Riser(PcmClip& clip) {
        // An intro's grid may start before the clip: a first bar at -0.5 s and 4 s of grid give a
        // riser from 0 lasting 3.5 s.
        const double start = std::max(0.0, firstBar);
        const auto length = static_cast<float>(firstBar + Total() * stepSeconds - start);
        SynthVoice voice = piece.kit.riser;
        voice.envelope = {length, 0.0f, 1.0f, 0.15f};
        voice.Render(clip, start, length, random, loop);
    }

    const MusicPiece& piece;
    const MusicSection& section;
    double firstBar;
    int bars;
    double stepSeconds;
    bool loop;
    SynthRandom& random;
};

// Four beats of 60 / BPM seconds, so 2 s at 120 BPM.
double NominalBar(const MusicPiece& piece) { return 240.0 / piece.beatsPerMinute; }

}  // namespace

double MusicSynth::IntroDownbeat(std::string_view clipName, double introSeconds) {
    const MusicPiece& piece = MusicPiece::Find(Split(clipName).piece);
    return std::max(0.0, introSeconds - piece.introOverlap);
}

// What a render holds between slices; the renderer refers to the random generator, so the state
// stays at one address.
struct MusicRender::State {
    // Work goes through these in order, except that a loop skips FadeOut. An 8-bar loop takes 128
    // steps and 5 passes, 133 units.
    enum class Stage { Steps, Finish, Echo, Mix, RemoveDc, FadeOut, Normalise, Done };

    State(std::string_view clipName, double lengthSeconds)
        : name(Split(clipName)),
          piece(MusicPiece::Find(name.piece)),
          random(SynthRandom::HashName(clipName)),
          dry(2, PcmClip::FramesFor(lengthSeconds)),
          echoed(2, dry.Frames()),
          loop(!name.intro),
          barSeconds(NominalBar(piece)),
          renderer(MakeRenderer(clipName, lengthSeconds)) {}

    SectionRenderer MakeRenderer(std::string_view clipName, double lengthSeconds) {
        if (loop) {
            // A 15 s loop at 120 BPM is 7.5 nominal bars, which becomes 8 bars of 1.875 s, or 128
            // BPM. The minimum of one bar keeps the next division valid.
            const int bars = std::max(1, static_cast<int>(std::lround(lengthSeconds / barSeconds)));
            barSeconds = lengthSeconds / bars;
            return {piece, piece.loop, 0.0, bars, barSeconds, true, random};
        }
        const double downbeat = MusicSynth::IntroDownbeat(clipName, lengthSeconds);
        // Rounds up so the bars cover all the time before the downbeat: 5 s at 2 s a bar makes 3
        // bars starting at -1 s, and RenderSteps skips the first 8 steps. The small subtraction
        // keeps a rounding error from adding a whole bar.
        const int bars = std::max(1, static_cast<int>(std::ceil(downbeat / barSeconds - 1e-6)));
        return {piece, piece.intro, downbeat - bars * barSeconds, bars, barSeconds, false, random};
    }

    // One unit: a step of the grid, or one of the passes over the whole clip after them.
    void Work() {
        switch (stage) {
            case Stage::Steps:
                renderer.RenderSteps(dry, echoed, nextStep, nextStep + 1);
                if (++nextStep == renderer.Total()) stage = Stage::Finish;
                return;
            case Stage::Finish:
                renderer.Finish(dry);
                stage = Stage::Echo;
                return;
            case Stage::Echo:
                SynthDelay(piece.echoSteps * barSeconds / kStepsPerBar, piece.echoFeedback)
                    .Process(echoed, loop);
                stage = Stage::Mix;
                return;
            case Stage::Mix:
                dry.Mix(echoed, 1.0f);
                echoed = PcmClip();
                stage = Stage::RemoveDc;
                return;
            case Stage::RemoveDc:
                dry.RemoveDc(loop);
                // A faded end would spoil a loop's join with its start, so only intros fade. The
                // offset goes first, as removing it later would shift the faded end away from
                // zero.
                stage = loop ? Stage::Normalise : Stage::FadeOut;
                return;
            case Stage::FadeOut:
                dry.FadeOut(kFadeSeconds);
                stage = Stage::Normalise;
                return;
            case Stage::Normalise:
                // Comes last because the passes before it can change the peak.
                dry.Normalise(MusicSynth::kPeak);
                stage = Stage::Done;
                return;
            case Stage::Done:
                return;
        }
    }

    // Members are initialised in declaration order, and MakeRenderer reads piece, random, loop and
    // barSeconds, so renderer must stay below them.
    ClipName name;
    const MusicPiece& piece;
    SynthRandom random;
    PcmClip dry;
    PcmClip echoed;
    bool loop;
    double barSeconds;
    SectionRenderer renderer;
    Stage stage = Stage::Steps;
    int nextStep = 0;
};

MusicRender::MusicRender(std::string_view clipName, double lengthSeconds)
    : state(std::make_unique<State>(clipName, lengthSeconds)) {}

MusicRender::~MusicRender() = default;
// A moved-from render has no state, so it may only be destroyed or assigned to.
MusicRender::MusicRender(MusicRender&&) noexcept = default;
MusicRender& MusicRender::operator=(MusicRender&&) noexcept = default;

bool MusicRender::Advance(int units) {
    for (int done = 0; done < units && !Done(); ++done) state->Work();
    return Done();
}

bool MusicRender::Done() const { return state->stage == State::Stage::Done; }

PcmClip MusicRender::Take() {
    Advance(std::numeric_limits<int>::max());
    // Moves the samples out while the stage stays at Done, so a second call would not render them
    // again.
    return std::move(state->dry);
}

PcmClip MusicSynth::Render(std::string_view clipName, double lengthSeconds) {
    return MusicRender(clipName, lengthSeconds).Take();
}

}  // namespace twintilt
