/*
 * Typed reading and damage handling built on a store's Find and SetString, plus the in-memory
 * store. GetInt and GetString fall back to the default silently, while ReadStoredInt also checks a
 * range and hands what it rejects to KeepUnreadable. MemorySettingsStore notes each written key in
 * changed_ beside its value in values_, which tells a derived store what its Flush has to write.
 */
#include "engine/settings/settings_store.h"

#include "engine/core/log.h"

namespace engine {

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto value = Find(key);
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    // Not const, unlike in GetInt, so that the text can be moved out of this local copy.
    auto value = Find(key);
    std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : defaultValue;
}

void KeepUnreadable(SettingsStore& store, const std::string& key, const std::string& raw, const std::string& why) {
    store.SetString(UnreadableKey(key), raw);
    log::Warning("stored \"{}\" cannot be read ({}); using the default, the stored value is kept under \"{}\"",
                 key, why, UnreadableKey(key));
}

// With a range of 0 to 100 and 150 stored, the default is returned and "150" is copied to
// UnreadableKey(key). The key itself still holds 150, so later reads warn again until a usable
// value is written.
int ReadStoredInt(SettingsStore& store, const std::string& key, int defaultValue, int min, int max) {
    const auto value = store.Find(key);
    if (!value) return defaultValue;
    if (const int* number = std::get_if<int>(&*value)) {
        if (*number >= min && *number <= max) return *number;
        KeepUnreadable(store, key, std::to_string(*number),
                       "it must be from " + std::to_string(min) + " to " + std::to_string(max));
    } else {
        KeepUnreadable(store, key, std::get<std::string>(*value), "it holds text, not a whole number");
    }
    return defaultValue;
}

std::optional<SettingValue> MemorySettingsStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) {
    // Replaces a value of either kind; the key counts as changed even when the value is the same.
    values_[key] = value;
    changed_.insert(key);
}

void MemorySettingsStore::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    changed_.insert(key);
}

std::vector<std::pair<std::string, SettingValue>> MemorySettingsStore::Entries() const {
    return {values_.begin(), values_.end()};
}

Json SettingsToJson(const SettingsStore& store) {
    Json out = Json::object();
    for (const auto& [key, value] : store.Entries())
        std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return out;
}

}  // namespace engine
