#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace twintilt {

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() /
               ("twintilt-desktop-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace twintilt
