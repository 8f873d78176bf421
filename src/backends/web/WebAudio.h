#pragma once

#include <functional>
#include <string_view>

#include "backends/openal/OpenAlAudio.h"
#include "backends/web/SoundPlayer.h"

namespace twintilt {

// The browser's sound: OpenAL on Web Audio, which the page resumes on the first tap, click or key
// (WebAudio.js). Music is rendered a slice each frame, so the page never stalls on it.
class WebAudio : public SoundPlayer {
public:
    explicit WebAudio(std::function<void(std::string_view)> warn) : audio(std::move(warn)) {}

    [[nodiscard]] OpenAlAudio& Audio() { return audio; }

    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) override {
        audio.PlaySound(group, clip, volume, defaultVolume);
    }
    void SourceChanged(const AudioSource& source, Device::SourceChange change) override {
        audio.SourceChanged(source, change);
    }

private:
    OpenAlAudio audio;
};

}  // namespace twintilt
