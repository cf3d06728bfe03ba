#include "engine/settings/settings_store.h"

namespace engine {

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    changed_.insert(key);
}

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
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
