/*
 * Keeps integers in an ordered map whose transparent comparison lets lookups use a string_view
 * without building a string.
 */
#include "platform/SettingsStore.h"

namespace twintilt {

std::optional<int> MemorySettingsStore::Get(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// Inserts or overwrites; operator[] needs an owned key.
void MemorySettingsStore::Set(std::string_view key, int value) { values[std::string(key)] = value; }

void MemorySettingsStore::Delete(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

}  // namespace twintilt
