/*
 * Builds each line in memory, then writes and flushes it, stopping at the first step that fails.
 */
#include "trace/TraceWriter.h"

#include <cerrno>
#include <cstring>

namespace twintilt {

void TraceWriter::Write(const char* type, nlohmann::json fields) {
    if (out == nullptr || !failure.empty()) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = currentFrame;
    line["time"] = currentTime;
    line["type"] = type;
    // Copied last, so a field called frame, time or type would replace the common value.
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    const std::string text = line.dump();
    // Cleared so that an older error is not reported as the cause.
    errno = 0;
    if (std::fputs(text.c_str(), out) == EOF || std::fputc('\n', out) == EOF || std::fflush(out) == EOF) {
        failure = errno != 0 ? std::strerror(errno) : "write failed";
    }
}

}  // namespace twintilt
