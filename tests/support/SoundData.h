#pragma once

#include <filesystem>

#include "content/AssetLibrary.h"
#include "content/DataFile.h"

namespace twintilt::testing {

// data/ of the source tree; every test suite is built with TWINTILT_SOURCE_DIR.
inline std::filesystem::path SoundDataDirectory() {
    return std::filesystem::path(TWINTILT_SOURCE_DIR) / "data";
}

// The sound groups and music clips the game's content names, read once.
inline const AssetLibrary& SoundData() {
    static const AssetLibrary library = [] {
        AssetLibrary loaded;
        loaded.LoadSounds(DataFile::Load(SoundDataDirectory(), "sounds.json").Root());
        return loaded;
    }();
    return library;
}

}  // namespace twintilt::testing
