/*
 * Gives settings tests a scratch folder, the path of a settings file in it, and helpers that write
 * and read whole files byte for byte or list a folder.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace twintilt {

// A fresh folder holding the settings file under test, removed with everything in it afterwards.
struct SettingsTestFolder {
    static void WriteFile(const std::filesystem::path& at, const std::string& bytes) {
        std::ofstream out(at, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string ReadFile(const std::filesystem::path& at) {
        std::ifstream in(at, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::vector<std::string> Entries(const std::filesystem::path& at) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(at))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Each member is built from the one above, so the order matters.
    ScratchFolder scratch{"settings-test"};
    std::filesystem::path folder = scratch.Path();
    std::filesystem::path file = folder / "settings.txt";
};

}  // namespace twintilt
