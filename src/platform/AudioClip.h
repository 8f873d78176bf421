#pragma once

#include <string>

namespace twintilt {

// Content: a sound or music clip. The Device turns `name` into samples.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loaded = false;

    // Loads the sample data ahead of the first play (the Device is asked when it renders).
    void LoadAudioData() { loaded = true; }
};

}  // namespace twintilt
