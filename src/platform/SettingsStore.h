#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace twintilt {

// Where stored integer settings live. Implementations never lose keys they did not write.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    [[nodiscard]] virtual std::optional<int> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, int value) = 0;
    virtual void Delete(std::string_view key) = 0;
    // Persists pending writes (no-op for stores that write through).
    virtual void Save() {}
};

// Kept in memory only: tests and runs that must not touch the disk.
class MemorySettingsStore : public SettingsStore {
public:
    [[nodiscard]] std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    [[nodiscard]] const std::map<std::string, int, std::less<>>& Values() const { return values; }

private:
    std::map<std::string, int, std::less<>> values;
};

}  // namespace twintilt
