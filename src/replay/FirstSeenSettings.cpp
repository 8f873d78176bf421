/*
 * Wraps a settings store and keeps a snapshot beside it: Get, Set and Delete call Remember before
 * touching the store, so the earlier value is caught before it can change.
 */
#include "replay/FirstSeenSettings.h"

namespace twintilt {

void FirstSeenSettings::Remember(std::string_view key) const {
    // Only the first touch stores; a missing key is kept as nullopt.
    if (firstSeen.find(key) == firstSeen.end()) firstSeen.emplace(std::string(key), inner.Get(key));
}

std::optional<int> FirstSeenSettings::Get(std::string_view key) const {
    Remember(key);
    return inner.Get(key);
}

void FirstSeenSettings::Set(std::string_view key, int value) {
    Remember(key);
    inner.Set(key, value);
}

void FirstSeenSettings::Delete(std::string_view key) {
    Remember(key);
    inner.Delete(key);
}

void FirstSeenSettings::StartOver() {
    for (auto& [key, value] : firstSeen) value = inner.Get(key);
}

std::vector<Replay::Setting> FirstSeenSettings::AsFirstSeen() const {
    std::vector<Replay::Setting> settings;
    for (const auto& [key, value] : firstSeen) settings.push_back({key, value});
    return settings;
}

}  // namespace twintilt
