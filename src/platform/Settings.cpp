/*
 * Forwards each call to the backing store, which must outlive this object.
 */
#include "platform/Settings.h"

#include "platform/SettingsStore.h"

namespace twintilt {

int Settings::GetInt(std::string_view key, int defaultValue) const {
    // A stored 0 comes back as 0; the default stands in only for an absent key.
    return store->Get(key).value_or(defaultValue);
}
bool Settings::HasKey(std::string_view key) const { return store->Get(key).has_value(); }
void Settings::SetInt(std::string_view key, int value) { store->Set(key, value); }
void Settings::DeleteKey(std::string_view key) { store->Delete(key); }
void Settings::Save() { store->Save(); }

}  // namespace twintilt
