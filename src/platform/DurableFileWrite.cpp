/*
 * Replaces a file by way of a temporary one: links are resolved first, so that the folder, the
 * temporary file and the rename all concern the final target. The helpers report failure by their
 * return value and put the reason in the result's `problem`. Until the rename succeeds, a failure
 * returns with `replaced` false; after it `replaced` is true, and a problem then concerns only the
 * syncing of the folder.
 */
#include "platform/DurableFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace twintilt {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinksFollowed = 40;  // the kernel's own limit for a path
constexpr int kTemporaryNameTries = 100;

std::string Reason(int code) { return std::system_category().message(code); }

// `code` is a copy of errno taken at the call, before building the text here can change errno.
std::string Problem(std::string_view step, const fs::path& at, int code) {
    return std::string(step) + " " + at.string() + ": " + Reason(code);
}

// Follows symlinks in the last part of `file` to the file they end at, which need not exist yet.
bool FollowLinks(fs::path& file, std::string& problem) {
    // Forty links may be followed, and the last round looks at what the fortieth points to. If
    // that is a link as well, the loop runs out and ELOOP is reported, which also ends circular
    // links.
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return true;  // creating the folder says what is wrong
            problem = Problem("cannot look at", file, errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error) {
            problem = "cannot read the link " + file.string() + ": " + error.message();
            return false;
        }
        // A relative target counts from the link's own folder: /data/save pointing to v2/save
        // gives /data/v2/save.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    problem = Problem("cannot follow the links at", file, ELOOP);
    return false;
}

// Opens a new file that no other write, in this process or another, is using.
int CreateTemporary(const fs::path& file, fs::path& temporary, mode_t mode, std::string& problem) {
    // The process id keeps processes apart and the atomic counter keeps threads apart, giving
    // names such as save.json.4242.7.tmp. O_EXCL refuses a name that exists, perhaps left by a
    // crashed process with the same id, and the next number is tried.
    static std::atomic<unsigned> writesStarted{0};
    const std::string prefix = file.filename().string() + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = file.parent_path() / (prefix + std::to_string(writesStarted++) + ".tmp");
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) {
            problem = Problem("cannot create the temporary file", temporary, errno);
            return -1;
        }
    }
    problem = Problem("cannot create the temporary file", temporary, EEXIST);
    return -1;
}

// A write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the other 6. An
// interrupted call is simply repeated.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Fills the temporary file and syncs it; on failure the file is removed.
bool FillTemporary(int descriptor, const fs::path& temporary, std::string_view bytes, const struct stat* old,
                   std::string& problem) {
    const auto fail = [&](std::string_view step, int code) {
        problem = Problem(step, temporary, code);
        return false;
    };
    bool filled = true;
    // The umask trims the mode given to open but not the one given to fchmod, so the old bits come
    // back exactly. The mask drops the file type from st_mode.
    if (old && ::fchmod(descriptor, old->st_mode & 07777) != 0) {
        filled = fail("cannot give the old file's mode to", errno);
    } else if (!WriteAll(descriptor, bytes)) {
        filled = fail("cannot write", errno);
    } else if (::fsync(descriptor) != 0) {
        filled = fail("cannot sync", errno);
    }
    // Close runs even after a failure, so the descriptor is not leaked, and the first problem is
    // the one kept.
    if (::close(descriptor) != 0 && filled) filled = fail("cannot close", errno);
    if (!filled) ::unlink(temporary.c_str());
    return filled;
}

}  // namespace

DurableWriteResult WriteFileDurably(const fs::path& file, std::string_view bytes, FileAccess access) {
    DurableWriteResult result;
    fs::path target = file;
    if (!FollowLinks(target, result.problem)) return result;

    const fs::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            result.problem = "cannot create the folder " + folder.string() + ": " + error.message();
            return result;
        }
    }

    struct stat old {};
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    // OwnerOnly passes no old mode on, so a looser mode on the old file cannot widen 0600. A
    // failed stat is treated as a new file.
    const bool keepsOldMode = !ownerOnly && ::stat(target.c_str(), &old) == 0;
    fs::path temporary;
    const int descriptor = CreateTemporary(target, temporary, ownerOnly ? 0600 : 0666, result.problem);
    if (descriptor < 0) return result;
    if (!FillTemporary(descriptor, temporary, bytes, keepsOldMode ? &old : nullptr, result.problem))
        return result;

    // Rename swaps the name in one step because both paths are in the same folder. The bytes were
    // synced before this, so the new name cannot reach the disk ahead of them.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;  // before the clean-up can change it
        ::unlink(temporary.c_str());
        result.problem =
            "cannot rename " + temporary.string() + " to " + target.string() + ": " + Reason(code);
        return result;
    }
    result.replaced = true;

    // A bare file name has an empty parent path, which open would reject. Syncing the folder is
    // what makes the rename itself last through a power cut.
    const fs::path syncedFolder = folder.empty() ? fs::path(".") : folder;
    const int folderDescriptor = ::open(syncedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0) {
        result.problem = Problem("cannot open, to sync it, the folder", syncedFolder, errno);
        return result;
    }
    if (::fsync(folderDescriptor) != 0)
        result.problem = Problem("cannot sync the folder", syncedFolder, errno);
    ::close(folderDescriptor);
    return result;
}

}  // namespace twintilt
