/*
 * Walks the parent path of a file from the top down, creating each folder that is missing and
 * stopping at the first one it cannot make; a bare file name has no parent, so it succeeds without
 * touching the disk.
 */
#include "platform/OwnerFolders.h"

#include <system_error>

namespace twintilt {

bool CreateOwnerFoldersFor(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::path built;
    for (const std::filesystem::path& part : folder) {
        built /= part;
        std::error_code failure;
        const std::filesystem::file_status status = std::filesystem::status(built, failure);
        if (std::filesystem::is_directory(status)) continue;
        if (status.type() != std::filesystem::file_type::not_found) {
            error = "cannot create folder " + built.string() + ": " +
                    (failure ? failure.message() : std::string("something else is in the way"));
            return false;
        }
        // False without an error code means the folder appeared after the status check, which
        // counts as success.
        if (!std::filesystem::create_directory(built, failure) && failure) {
            error = "cannot create folder " + built.string() + ": " + failure.message();
            return false;
        }
        std::filesystem::permissions(built, std::filesystem::perms::owner_all, failure);
    }
    return true;
}

}  // namespace twintilt
