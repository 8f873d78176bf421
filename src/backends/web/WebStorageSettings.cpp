/*
 * Forwards settings calls to a file store and runs a callback after each call that changes or
 * saves it; reads skip the callback.
 */
#include "backends/web/WebStorageSettings.h"

namespace twintilt {

WebStorageSettings::WebStorageSettings(std::filesystem::path path, FileSettingsStore::WarningSink warn,
                                       std::function<void()> afterWrite)
    : file(std::move(path), std::move(warn)), written(std::move(afterWrite)) {}

std::optional<int> WebStorageSettings::Get(std::string_view key) const { return file.Get(key); }

void WebStorageSettings::Set(std::string_view key, int value) {
    file.Set(key, value);
    // The callback may be empty, and calling an empty std::function would throw
    // std::bad_function_call.
    if (written) written();
}

void WebStorageSettings::Delete(std::string_view key) {
    file.Delete(key);
    if (written) written();
}

void WebStorageSettings::Save() {
    file.Save();
    if (written) written();
}

}  // namespace twintilt
