#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace twintilt {

struct DurableWriteResult {
    bool replaced = false;  // the file now holds the new bytes
    // Why the file was not replaced, or, when it was, why it may not survive a power cut.
    std::string problem;
};

// Replaces `file` with `bytes` so that a reader, a second writer or a crash at any moment sees
// either the old file or the new one, whole. The bytes go to a temporary file of this write's own
// in the same folder, which is synced and renamed over the file; then the folder is synced. A
// symlink is kept and its final target replaced; an existing file keeps its mode bits, a new one
// gets 0666 less the umask. The folder is created when missing. A problem names the step, the path
// and the system's reason; when the file was not replaced the old one is left as it was.
// A secret (a player's token) is written OwnerOnly: mode 0600 from its first byte on, whatever the
// old file's mode was.
enum class FileAccess { KeepOrDefault, OwnerOnly };
[[nodiscard]] DurableWriteResult WriteFileDurably(const std::filesystem::path& file, std::string_view bytes,
                                                  FileAccess access = FileAccess::KeepOrDefault);

}  // namespace twintilt
