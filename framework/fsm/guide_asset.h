#pragma once
#include <string>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"

namespace Kestrum::GuideAsset {

// Notes for the authoring tools, stored with the content; nothing reads it while the game runs.
class GuideAsset final : public engine::DataAsset {
public:
    std::string data;
    bool needToggleMode = false;

    static void Reflect(engine::FieldList<GuideAsset>& f) {
        f.Add("data", &GuideAsset::data).Add("needToggleMode", &GuideAsset::needToggleMode);
    }

private:
    // The authoring tools' switch; the game never calls it.
    void ToggleMode() { needToggleMode = true; }
};

}  // namespace Kestrum::GuideAsset
