#pragma once

#include <memory>
#include <string_view>

#include "backends/procedural/PcmClip.h"

namespace twintilt {

struct MusicPiece;

// Renders a music clip, "<piece>_loop" or "<piece>_intro", exactly `lengthSeconds` long (to the
// frame), stereo, peak at -1 dBFS, no DC; the same name and length give the same samples.
// A loop holds whole bars (its tempo is adjusted to fit) and its note tails and echoes wrap
// round, so its last frame joins its first without a click. An intro is in the loop's key and
// tempo and its phrase ends on the loop's first downbeat: the piece's overlap before the intro's
// end, where the game starts the loop; what rings on after it fades out by the end.
class MusicSynth {
public:
    static constexpr float kPeak = 0.891f;  // -1 dBFS

    [[nodiscard]] static PcmClip Render(std::string_view clipName, double lengthSeconds);
    // Seconds into the intro of `clipName`'s piece at which the loop's first downbeat falls.
    [[nodiscard]] static double IntroDownbeat(std::string_view clipName, double introSeconds);
};

// MusicSynth::Render in slices, for a caller without threads: each Advance does a fixed number of
// units of work (a unit is one sixteenth-note step of the grid, or one pass over the whole clip),
// never more, so a frame's share of the work does not depend on how fast the machine is. The
// samples are those of MusicSynth::Render, bit for bit.
class MusicRender {
public:
    MusicRender(std::string_view clipName, double lengthSeconds);
    ~MusicRender();
    MusicRender(MusicRender&&) noexcept;
    MusicRender& operator=(MusicRender&&) noexcept;

    // Does up to `units` more units; true once the clip is complete.
    bool Advance(int units);
    [[nodiscard]] bool Done() const;
    // The finished clip (what is left of the work is done first). Call once.
    [[nodiscard]] PcmClip Take();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace twintilt
