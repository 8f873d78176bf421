/*
 * Builds an ordered list of folders and returns the first that contains sprites.json; a path given
 * by the caller replaces the list, so a wrong one fails rather than falling back.
 */
#include "app/DataLocator.h"

#include <system_error>

namespace twintilt {

namespace {

bool HoldsData(const std::filesystem::path& folder) {
    std::error_code ignored;
    // The error_code overload makes a failed lookup return false instead of throwing.
    return std::filesystem::is_regular_file(folder / "sprites.json", ignored);
}

}  // namespace

std::vector<std::filesystem::path> DataLocator::Candidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path folder = program.parent_path();
        candidates.push_back(folder / "data");
        // A program at /usr/bin/twintilt gives /usr/bin/data, then /usr/share/twintilt/data.
        candidates.push_back(folder.parent_path() / "share" / "twintilt" / "data");
    }
    // This is the only candidate left when the link cannot be read.
    candidates.emplace_back(TWINTILT_SOURCE_DATA_DIR);
    return candidates;
}

std::optional<std::filesystem::path> DataLocator::Find(const std::string& given, std::string& looked) {
    const std::vector<std::filesystem::path> tried =
        given.empty() ? Candidates() : std::vector<std::filesystem::path>{std::filesystem::path(given)};
    looked.clear();
    for (const std::filesystem::path& folder : tried) {
        if (HoldsData(folder)) return folder;
        if (!looked.empty()) looked += ", ";
        looked += folder.string();
    }
    return std::nullopt;
}

}  // namespace twintilt
