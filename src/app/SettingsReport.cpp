/*
 * Gathers the warnings a settings store raises while it is being constructed and passes them on as
 * one line. The store's sink and Open share one Collected record: until its loading flag drops,
 * Sort files each warning by kind, then Summary joins them. After that the same sink hands
 * warnings straight to the caller.
 */
#include "app/SettingsReport.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

namespace {

constexpr std::string_view kSkipped = "; line skipped";

// What the store said while it loaded; afterwards the sink forwards directly.
struct Collected {
    bool loading = true;
    std::vector<std::string> damagedLines;  // "line <n>: <reason>"
    std::vector<std::string> others;        // an unreadable file, a read error
};

// The store words a skipped line "<file>:<line>: <reason>; line skipped".
void Sort(Collected& collected, const std::string& warning, const std::string& file) {
    std::string_view text = warning;
    if (!text.starts_with(file + ":") || !text.ends_with(kSkipped)) {
        collected.others.push_back(warning);
        return;
    }
    text.remove_prefix(file.size() + 1);
    text.remove_suffix(kSkipped.size());
    collected.damagedLines.push_back("line " + std::string(text));
}

std::string Summary(const Collected& collected, const std::string& file) {
    std::string text;
    const std::size_t count = collected.damagedLines.size();
    if (count > 0) {
        text = "settings file " + file + ": " + std::to_string(count) +
               (count == 1 ? " damaged line ignored (" : " damaged lines ignored (");
        const std::size_t named = std::min<std::size_t>(count, SettingsReport::kLinesNamed);
        for (std::size_t i = 0; i < named; ++i) {
            if (i > 0) text += ", ";
            text += collected.damagedLines[i];
        }
        // Five damaged lines name the first three and end with ", and 2 more".
        if (count > named) text += ", and " + std::to_string(count - named) + " more";
        text += "); the other settings are kept";
    }
    for (const std::string& other : collected.others) {
        if (!text.empty()) text += "; ";
        text += other;
    }
    return text;
}

}  // namespace

std::unique_ptr<FileSettingsStore> SettingsReport::Open(const std::filesystem::path& file,
                                                        const FileSettingsStore::WarningSink& warn) {
    auto collected = std::make_shared<Collected>();
    const std::string name = file.string();
    // The store keeps this sink beyond Open, so the lambda shares ownership of the record and
    // holds its own copies of the name and the caller's sink.
    auto store = std::make_unique<FileSettingsStore>(file, [collected, warn, name](const std::string& text) {
        if (collected->loading) {
            Sort(*collected, text, name);
        } else if (warn) {
            warn(text);
        }
    });
    collected->loading = false;
    const std::string summary = Summary(*collected, name);
    if (!summary.empty() && warn) warn(summary);
    return store;
}

}  // namespace twintilt
