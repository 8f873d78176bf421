/*
 * Wraps a settings store it owns, so reads and writes behave as the backing store's do while the
 * sequence of Set calls stays available for inspection.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace twintilt {

// Passes everything to another store and records each write, for tests and traces.
class RecordingSettingsStore : public SettingsStore {
public:
    struct Write {
        std::string key;
        int value;
    };

    // The backing store must not be null, as Get, Set, Delete and Save all call through it.
    explicit RecordingSettingsStore(std::unique_ptr<SettingsStore> backing) : store(std::move(backing)) {}

    [[nodiscard]] std::optional<int> Get(std::string_view key) const override { return store->Get(key); }
    void Set(std::string_view key, int value) override;
    // Leaves no record, so Writes can still list a key that has since been deleted.
    void Delete(std::string_view key) override { store->Delete(key); }
    void Save() override { store->Save(); }

    [[nodiscard]] const std::vector<Write>& Writes() const { return writes; }
    void ClearWrites() { writes.clear(); }
    std::function<void(const Write&)> onWrite;

private:
    std::unique_ptr<SettingsStore> store;
    std::vector<Write> writes;
};

}  // namespace twintilt
