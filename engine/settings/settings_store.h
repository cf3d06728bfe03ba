#pragma once
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

// A stored value: an integer or text.
using SettingValue = std::variant<int, std::string>;

// Integers and text by key. Writes are held in memory until Flush makes them durable together.
class SettingsStore : public Polymorphic {
public:
    // The value stored under `key`, of whichever kind it is; nullopt when the key is absent.
    virtual std::optional<SettingValue> Find(const std::string& key) const = 0;
    // The stored integer, or `defaultValue` when the key is absent or holds text.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    virtual void SetInt(const std::string& key, int value) = 0;
    // The stored text, or `defaultValue` when the key is absent or holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    virtual void SetString(const std::string& key, std::string value) = 0;
    bool HasKey(const std::string& key) const { return Find(key).has_value(); }
    // Makes every write since the last flush durable, all or none.
    virtual void Flush() = 0;
    // Every key with its value, in key order.
    virtual std::vector<std::pair<std::string, SettingValue>> Entries() const = 0;
};

// Where a stored value that cannot be used is kept, so the next save of its key does not lose it.
inline std::string UnreadableKey(const std::string& key) {
    return key + ".unreadable";
}
// Damage to one key: keeps `raw` (the stored value) as text under UnreadableKey(key) and logs a warning
// naming the key and `why`; the caller uses its default.
void KeepUnreadable(SettingsStore& store, const std::string& key, const std::string& raw, const std::string& why);
// The integer under `key`, or `defaultValue` when the key is absent. Text, or a number outside [min, max],
// is damage to that key alone (KeepUnreadable) and gives the default.
int ReadStoredInt(SettingsStore& store, const std::string& key, int defaultValue,
                  int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());

// The store in memory only (tests, or when no file may be written); also the cache under the file store.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<SettingValue> Find(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, std::string value) override;
    void Flush() override { changed_.clear(); }
    std::vector<std::pair<std::string, SettingValue>> Entries() const override;

protected:
    std::map<std::string, SettingValue> values_;
    std::set<std::string> changed_;  // keys written since the last flush
};

// The store as the run report's "settings" object: integers as numbers, text as strings.
Json SettingsToJson(const SettingsStore& store);

}  // namespace engine
