#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace twintilt {

// A fingerprint of every file in the game's data folder (names and contents), so a replay is only
// re-run on the data it was played with. Nothing, with `error` set, when a file cannot be read.
[[nodiscard]] std::optional<std::uint64_t> DataFingerprint(const std::filesystem::path& dataDirectory,
                                                           std::string& error);

}  // namespace twintilt
