#pragma once

#include <string_view>

#include "platform/Device.h"

namespace twintilt {

class AudioSource;

// Where the browser device sends the game's sound. Without one the game plays silently.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays `clip` once at `volume` (0..1; already the group's default when `defaultVolume`).
    virtual void PlaySound(std::string_view group, std::string_view clip, float volume,
                           bool defaultVolume) = 0;
    // Applies a change of `source`: read its clip, loop, volume and mute flags from it.
    virtual void SourceChanged(const AudioSource& source, Device::SourceChange change) = 0;
};

}  // namespace twintilt
