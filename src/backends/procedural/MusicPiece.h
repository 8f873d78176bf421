#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backends/procedural/SynthVoice.h"

namespace twintilt {

// A chord: its root in semitones from the key's tonic, and a minor or major third.
struct MusicChord {
    int root = 0;
    bool minor = false;
};

// The score of one section in step patterns, 16 steps to the bar, cycled over the section. A
// loop reads them from its start; an intro reads them aligned to its end, which is the loop's
// first downbeat.
struct MusicSection {
    std::vector<MusicChord> chords{};  // one per bar
    std::string kick{};                // drums: 'x' hit, 'g' soft hit, '.' rest
    std::string snare{};
    std::string lastBarSnare{};  // a fill that replaces the loop's last bar of snare
    std::string hat{};           // 'x' closed, 'o' open, 'g' soft closed
    std::string bass{};          // 'r' chord root, 'o' its octave, 'f' its fifth, '-' hold, '.' rest
    std::string arp{};           // '0'-'9': chord tone (3 is the root an octave up), '.' rest
    std::string lead{};          // scale degree '0'-'9', 'a'-'e' (10-14), '-' hold, '.' rest
    bool pad = false;            // each bar's chord held under the section
    bool crash = false;          // a cymbal on the first step
    bool riser = false;          // noise sweeping up into the section's end
};

// The instruments of a piece: drums are layered voices at fixed pitch, the others are retuned
// to each note.
struct MusicKit {
    std::vector<SynthVoice> kick{};
    std::vector<SynthVoice> snare{};
    std::vector<SynthVoice> hat{};
    std::vector<SynthVoice> openHat{};
    std::vector<SynthVoice> crash{};
    SynthVoice bass{};
    SynthVoice arp{};
    SynthVoice lead{};
    SynthVoice pad{};
    SynthVoice riser{};
};

// One piece of the game's music: a loop and the intro that leads into it, in one key and tempo.
struct MusicPiece {
    std::string name{};
    float beatsPerMinute = 120.0f;  // the loop's tempo is adjusted so its length holds whole bars
    int tonic = 57;                 // MIDI note of the key's first degree
    bool minor = true;
    float introOverlap = 0.0f;  // seconds the game starts the loop before the intro ends
    float echoSteps = 3.0f;     // the lead and arpeggio echo, in steps (16ths)
    float echoFeedback = 0.3f;
    MusicKit kit{};
    MusicSection loop{};
    MusicSection intro{};

    // The piece named `name` ("action" for "action_loop"); unknown names get a generic piece.
    [[nodiscard]] static const MusicPiece& Find(std::string_view name);
};

}  // namespace twintilt
