/*
 * Registers the base asset type under the content name "DataAsset".
 */
#include "engine/content/data_asset.h"

#include "engine/core/reflect.h"

KESTRUM_REGISTER(engine::DataAsset, engine::DataAsset, "DataAsset")
