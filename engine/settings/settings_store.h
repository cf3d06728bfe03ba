#pragma once
#include <map>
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
    // The stored integer, or `defaultValue` when the key is absent or holds text.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // The stored text, or `defaultValue` when the key is absent or holds an integer.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Makes every write since the last flush durable, all or none.
    virtual void Flush() = 0;
    // Every key with its value, in key order.
    virtual std::vector<std::pair<std::string, SettingValue>> Entries() const = 0;
};

// The store in memory only (tests, or when no file may be written); also the cache under the file store.
class MemorySettingsStore : public SettingsStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void Flush() override { changed_.clear(); }
    std::vector<std::pair<std::string, SettingValue>> Entries() const override;

protected:
    std::map<std::string, SettingValue> values_;
    std::set<std::string> changed_;  // keys written since the last flush
};

// The store as the run report's "settings" object: integers as numbers, text as strings.
Json SettingsToJson(const SettingsStore& store);

}  // namespace engine
