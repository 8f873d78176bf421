#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"
#include "replay/ReplayFile.h"

namespace twintilt {

// Passes everything to the real store and remembers, for each key the run touches, the value it
// had before the run first wrote it: the stored settings a re-run must start from.
class FirstSeenSettings : public SettingsStore {
public:
    explicit FirstSeenSettings(SettingsStore& stored) : inner(stored) {}

    [[nodiscard]] std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    void Save() override { inner.Save(); }

    [[nodiscard]] std::vector<Replay::Setting> AsFirstSeen() const;
    // From now on first seen means as stored now: each key the run touched so far keeps its
    // present value, so a session's recording starts from the settings in force at its set-up.
    void StartOver();

private:
    void Remember(std::string_view key) const;

    SettingsStore& inner;
    mutable std::map<std::string, std::optional<int>, std::less<>> firstSeen;
};

}  // namespace twintilt
