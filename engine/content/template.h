#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"

namespace engine {

// A copyable object tree loaded from a *.template.json file. Its root is dormant: in no scene, no callbacks
// ever run on it. Copy it with Engine::Instantiate(t.root(), ...), which re-points references inside the
// tree.
class Template final : public Object {
public:
    const std::string& contentPath() const { return contentPath_; }
    const SceneObject& root() const {
        if (!root_) throw std::logic_error("template '" + contentPath_ + "' is still being loaded");
        return *root_;
    }

private:
    friend class ContentDatabase;
    std::string contentPath_;
    std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
