/*
 * Folds a folder tree into one 64-bit hash: lists the regular files, sorts their relative paths,
 * then chains each file's header and bytes through Fnv1a. A listing or read failure returns
 * nothing instead of a partial hash.
 */
#include "replay/DataFingerprint.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "replay/ReplayBytes.h"

namespace twintilt {

std::optional<std::uint64_t> DataFingerprint(const std::filesystem::path& dataDirectory, std::string& error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDirectory, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        // Paths relative to the folder keep its location out of the hash, so a copy elsewhere
        // gives the same result.
        if (it->is_regular_file(failure)) files.push_back(it->path().lexically_relative(dataDirectory));
    }
    if (failure) {
        error = dataDirectory.string() + ": cannot be listed: " + failure.message();
        return std::nullopt;
    }
    // Listing order depends on the file system; names in order do not.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv1a({});
    for (const std::filesystem::path& file : files) {
        std::ifstream in(dataDirectory / file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that failed to open has failbit without eofbit and ends the run here; an empty
        // file that opened passes.
        if (!in && !in.eof()) {
            error = (dataDirectory / file).string() + ": cannot be read";
            return std::nullopt;
        }
        // Name and size first, so no two folders run together into the same bytes.
        const std::string header = file.generic_string() + '\0' + std::to_string(bytes.size()) + '\0';
        hash = Fnv1a(header, hash);
        hash = Fnv1a(bytes, hash);
    }
    return hash;
}

}  // namespace twintilt
