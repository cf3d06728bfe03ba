/*
 * Reaches the settings store of a data asset through the engine that loaded it.
 */
#include "game/services/settings_access.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace Client {

engine::SettingsStore& Settings(const engine::DataAsset& asset) {
    engine::Engine* engine = asset.engine();
    // The message carries the type and content path, so the asset at fault can be identified.
    if (!engine)
        throw std::logic_error(asset.TypeName() + " '" + asset.contentPath() +
                               "' was not loaded into an engine's content, so it has no settings store");
    return engine->Get<engine::SettingsStore>();
}

}  // namespace Client
