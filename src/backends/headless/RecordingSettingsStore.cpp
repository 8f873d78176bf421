/*
 * Writes go to the backing store first, then to the observer, then into the list.
 */
#include "backends/headless/RecordingSettingsStore.h"

namespace twintilt {

void RecordingSettingsStore::Set(std::string_view key, int value) {
    store->Set(key, value);
    Write write{std::string(key), value};
    if (onWrite) onWrite(write);
    writes.push_back(std::move(write));
}

}  // namespace twintilt
