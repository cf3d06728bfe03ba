#pragma once
#include <string>
#include <vector>

#include "engine/content/record_json.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

namespace Client {

// Where stored text that could not be read is kept, so a damaged record is never lost by the next save.
inline std::string UnreadableKey(const std::string& key) {
    return key + ".unreadable";
}

// Whether `key` holds an integer: GetInt answers with its default only for an absent key or text.
inline bool HoldsInteger(const engine::SettingsStore& store, const std::string& key) {
    return store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
}

// Reads the record stored as JSON under `key` into `record`. A value that cannot be read as the record (bad
// text, or an integer) leaves `record` untouched, is copied as text under UnreadableKey(key) and logged as a
// warning; false then, and when the key is absent.
template <engine::Reflected T>
bool ReadStoredRecord(engine::SettingsStore& store, const std::string& key, T& record) {
    if (!store.HasKey(key)) return false;
    const bool integer = HoldsInteger(store, key);
    const std::string text = integer ? std::to_string(store.GetInt(key)) : store.GetString(key);
    try {
        if (integer) throw engine::RecordError("it holds a number, not text");
        record = engine::RecordFromJson<T>(text);
        return true;
    } catch (const std::exception& e) {
        store.SetString(UnreadableKey(key), text);
        engine::log::Warning(
            "stored \"{}\" cannot be read ({}); using the default, the stored value is kept under \"{}\"",
            key, e.what(), UnreadableKey(key));
        return false;
    }
}

}  // namespace Client
