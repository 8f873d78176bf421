/*
 * Merges the clock last given to SetClock with the caller's fields into one line.
 */
#include "app/TraceWriter.h"

namespace twintilt {

void TraceWriter::Write(const char* type, nlohmann::json fields) {
    if (out == nullptr) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = currentFrame;
    line["time"] = currentTime;
    line["type"] = type;
    // Added last, so a field named "frame", "time" or "type" replaces the value above.
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    const std::string text = line.dump();
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace twintilt
