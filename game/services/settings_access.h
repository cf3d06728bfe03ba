#pragma once
#include "engine/content/data_asset.h"
#include "engine/settings/settings_store.h"

namespace Client {

// The settings store of the engine whose content `asset` was loaded into, for the data assets that store
// themselves: assets belong to no scene, so they reach their engine through its content. Throws for an asset
// that belongs to no engine or an engine without a store.
engine::SettingsStore& Settings(const engine::DataAsset& asset);

}  // namespace Client
