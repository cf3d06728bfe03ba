/*
 * Registers the authoring notes as a data asset type.
 */
#include "framework/fsm/guide_asset.h"

namespace Kestrum::GuideAsset {

KESTRUM_REGISTER(GuideAsset, engine::DataAsset, "GuideAsset")

}  // namespace Kestrum::GuideAsset
