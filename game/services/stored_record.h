#pragma once
#include <string>
#include <variant>

#include "engine/content/record_json.h"
#include "engine/settings/settings_store.h"

namespace Client {

// Reads the record stored as JSON under `key` into `record`. A value that cannot be read as the record (bad
// text, or an integer) leaves `record` untouched and is damage to that key (engine::KeepUnreadable); false
// then, and when the key is absent.
template <engine::Reflected T>
bool ReadStoredRecord(engine::SettingsStore& store, const std::string& key, T& record) {
    const auto value = store.Find(key);
    if (!value) return false;
    if (const int* number = std::get_if<int>(&*value)) {
        engine::KeepUnreadable(store, key, std::to_string(*number), "it holds a number, not text");
        return false;
    }
    const std::string& text = std::get<std::string>(*value);
    try {
        record = engine::RecordFromJson<T>(text);
        return true;
    } catch (const std::exception& e) {
        engine::KeepUnreadable(store, key, text, e.what());
        return false;
    }
}

}  // namespace Client
