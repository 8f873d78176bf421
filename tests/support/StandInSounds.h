#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/SoundEffects.h"

namespace twintilt::testing {

// Sound groups for a rig without the game's data: each group named as the code names it, with one
// clip "<name>.wav" and the same default volume, appended to `groups`.
inline std::vector<SoundGroup> StandInSounds(std::initializer_list<const char*> names, float volume = 1.0f,
                                             std::vector<SoundGroup> groups = {}) {
    for (const char* name : names) groups.push_back({name, {std::string(name) + ".wav"}, volume});
    return groups;
}

}  // namespace twintilt::testing
