#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace twintilt::testing {

// The README's "Who may include whom" table: a source folder (relative to src/) and what its
// files may include besides their own folder, each a folder or a single header ("flow/Vibration.h").
using IncludeTable = std::map<std::string, std::set<std::string>>;

inline std::string Trimmed(std::string text) {
    const auto keep = [](char c) { return c != ' ' && c != '`' && c != '\t'; };
    while (!text.empty() && !keep(text.front())) text.erase(text.begin());
    while (!text.empty() && !keep(text.back())) text.pop_back();
    return text;
}

// The table under the heading that names it; rows with "—" allow nothing beyond the folder.
inline IncludeTable ReadIncludeTable(std::istream& markdown) {
    IncludeTable table;
    bool inSection = false;
    std::string line;
    while (std::getline(markdown, line)) {
        if (line.starts_with("#")) {
            inSection = line.find("Who may include whom") != std::string::npos;
            continue;
        }
        if (!inSection || !line.starts_with("|") || line.find("---") != std::string::npos) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
        if (cells.size() < 2 || cells[0] == "folder") continue;
        std::set<std::string>& allowed = table[cells[0]];
        std::stringstream list(cells[1]);
        for (std::string entry; std::getline(list, entry, ',');) {
            entry = Trimmed(entry);
            if (!entry.empty() && entry != "—") allowed.insert(entry);
        }
    }
    return table;
}

// One source file: its folder relative to src/ and the text of its quoted includes.
struct SourceIncludes {
    std::string file;    // relative to src/, for the messages
    std::string folder;  // relative to src/
    std::vector<std::string> includes;
};

inline SourceIncludes ReadIncludes(const std::filesystem::path& source, const std::filesystem::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    SourceIncludes read{source.lexically_relative(root).generic_string(),
                        source.parent_path().lexically_relative(root).generic_string(),
                        {}};
    std::ifstream in(source);
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, kInclude)) read.includes.push_back(match[1]);
    }
    return read;
}

// Every include whose edge the table does not list, as "file: why".
inline std::vector<std::string> WrongIncludes(const IncludeTable& table,
                                              const std::vector<SourceIncludes>& sources) {
    std::vector<std::string> wrong;
    for (const SourceIncludes& source : sources) {
        const auto row = table.find(source.folder);
        if (row == table.end()) {
            wrong.push_back(source.file + ": its folder " + source.folder + " is not in the table");
            continue;
        }
        for (const std::string& include : source.includes) {
            const std::string folder = std::filesystem::path(include).parent_path().generic_string();
            if (folder == source.folder || row->second.contains(folder) || row->second.contains(include))
                continue;
            wrong.push_back(source.file + " includes " + include + ": " + source.folder +
                            " may not include " +
                            (folder.empty() ? std::string("a header without its folder") : folder));
        }
    }
    return wrong;
}

}  // namespace twintilt::testing
