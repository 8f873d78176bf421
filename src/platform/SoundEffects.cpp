/*
 * Turns a group name into one clip and hands it to the device. Both Play overloads meet in
 * PlayClip, where a null volume pointer selects the group's default.
 */
#include "platform/SoundEffects.h"

#include <algorithm>
#include <string>

#include "platform/Device.h"
#include "platform/Random.h"

namespace twintilt {

void SoundEffects::Play(std::string_view groupName) { PlayClip(groupName, nullptr); }

void SoundEffects::Play(std::string_view groupName, float volume) { PlayClip(groupName, &volume); }

void SoundEffects::PlayClip(std::string_view groupName, const float* volume) {
    // Muted calls return before the lookup, so they neither warn nor draw a random number.
    if (isMuted) return;
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const SoundGroup& candidate) { return candidate.name == groupName; });
    if (group == groups.end()) {
        // Remembers each unknown name, so a sound asked for every frame logs once.
        if (std::find(warned.begin(), warned.end(), groupName) == warned.end()) {
            warned.emplace_back(groupName);
            output->WriteLog(LogLevel::Warning,
                             "SoundEffects: no sound group \"" + std::string(groupName) + "\"");
        }
        return;
    }
    // Must come before the pick, which would otherwise index into an empty vector.
    if (group->clips.empty()) return;
    // A one-clip group draws no random number, so it leaves the game's sequence alone.
    const std::size_t pick =
        group->clips.size() == 1
            ? 0
            : static_cast<std::size_t>(rng->Range(0, static_cast<int>(group->clips.size())));
    // The last argument is true only when the volume is the group's default.
    if (volume) {
        output->PlaySound(group->name, group->clips[pick], *volume, false);
    } else {
        output->PlaySound(group->name, group->clips[pick], group->defaultVolume, true);
    }
}

}  // namespace twintilt
