#pragma once
#include <string>

#include "engine/core/object.h"

namespace engine {

class Engine;

// Base of authored data shared by reference (skins, models, ...). Loaded once from its content path and owned
// by the ContentDatabase for the rest of the process. Register subclasses with
// KESTRUM_REGISTER(MyAsset, engine::DataAsset, "MyAsset").
class DataAsset : public Object {
public:
    // The content path it was loaded from ("models/Skins.asset.json"); empty for one made in code.
    const std::string& contentPath() const { return contentPath_; }
    // The engine whose content it was loaded into, so an asset can reach that engine's services; null for
    // one made in code or loaded by a database outside an engine.
    Engine* engine() const { return engine_; }

private:
    friend class ContentDatabase;
    std::string contentPath_;
    Engine* engine_ = nullptr;
};

}  // namespace engine
