#pragma once

#include <string_view>

namespace twintilt {

class SettingsStore;

// Stored integer settings under string keys, as the game sees them.
class Settings {
public:
    explicit Settings(SettingsStore& backing) : store(&backing) {}

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void Save();

private:
    SettingsStore* store;
};

}  // namespace twintilt
