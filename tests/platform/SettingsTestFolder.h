#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace twintilt {

// A fresh folder holding the settings file under test, removed with everything in it afterwards.
struct SettingsTestFolder {
    SettingsTestFolder() {
        std::random_device entropy;
        folder = std::filesystem::temp_directory_path() /
                 ("twintilt-settings-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder);
        file = folder / "settings.txt";
    }
    ~SettingsTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    SettingsTestFolder(const SettingsTestFolder&) = delete;
    SettingsTestFolder& operator=(const SettingsTestFolder&) = delete;

    static void WriteFile(const std::filesystem::path& at, const std::string& bytes) {
        std::ofstream out(at, std::ios::binary);
        out << bytes;
    }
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
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

}  // namespace twintilt
