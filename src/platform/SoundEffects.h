#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace twintilt {

class Device;
class Random;

// Content: a named group of clips, one chosen at random per play.
struct SoundGroup {
    std::string name;
    std::vector<std::string> clips;
    float defaultVolume = 1.0f;
};

// The sound-effect service. While muted nothing reaches the Device. Unknown group names are
// ignored (with one warning per name); a group without clips plays nothing.
class SoundEffects {
public:
    SoundEffects(Device& device, Random& random) : output(&device), rng(&random) {}

    void SetGroups(std::vector<SoundGroup> soundGroups) { groups = std::move(soundGroups); }
    [[nodiscard]] const std::vector<SoundGroup>& Groups() const { return groups; }

    void Play(std::string_view groupName);
    void Play(std::string_view groupName, float volume);
    void MuteAll(bool muted) { isMuted = muted; }
    [[nodiscard]] bool IsMuted() const { return isMuted; }

private:
    void PlayClip(std::string_view groupName, const float* volume);

    Device* output;
    Random* rng;
    std::vector<SoundGroup> groups;
    std::vector<std::string> warned;
    bool isMuted = false;
};

}  // namespace twintilt
