#pragma once

#include <filesystem>
#include <string>

namespace twintilt {

// Creates the missing folders above `file`, each readable by the owner only (stored scores and
// replays are the player's own); false with `error` set when that fails or something that is not
// a folder is in the way.
[[nodiscard]] bool CreateOwnerFoldersFor(const std::filesystem::path& file, std::string& error);

}  // namespace twintilt
