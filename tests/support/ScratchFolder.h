#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace twintilt {

// A fresh folder under the system's temporary folder, removed with everything in it afterwards. The
// label only helps a person find a folder left behind by a crashed test.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label = "test") {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() /
               ("twintilt-" + label + "-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& file) const { return path / file; }

private:
    std::filesystem::path path;
};

}  // namespace twintilt
