#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace twintilt {

// Finds the game's data/ folder: the one given on the command line, else next to the program,
// else in the install prefix, else in the source tree the program was built from.
class DataLocator {
public:
    // The folders tried, in order, for an empty `given`.
    [[nodiscard]] static std::vector<std::filesystem::path> Candidates();
    // The first candidate that holds the data, or nothing; `looked` lists what was tried.
    [[nodiscard]] static std::optional<std::filesystem::path> Find(const std::string& given,
                                                                   std::string& looked);
};

}  // namespace twintilt
