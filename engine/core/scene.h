#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// A set of root objects loaded together. A scene is built first (objects and authored fields, no callbacks)
// and then started, which runs the creation step of every component in it.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine* engine() const { return engine_; }
    bool running() const { return running_; }
    const OwnedList<SceneObject>& roots() const { return roots_; }

    SceneObject& CreateObject(std::string name);
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
    // An object by path from a root ("Root/Child"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // The first active object carrying `tag`, depth first in root order, or nullptr.
    SceneObject* FindWithTag(std::string_view tag) const;

private:
    friend class Engine;
    friend class SceneObject;

    std::unique_ptr<SceneObject> Detach(SceneObject& root);

    std::string name_;
    Engine* engine_ = nullptr;
    bool running_ = false;
    OwnedList<SceneObject> roots_;
};

// Builds scenes by name: from content files or, in tests, from code.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Returns the built (not yet started) scene, or throws with a message saying what is wrong.
    virtual std::unique_ptr<Scene> Build(const std::string& name) = 0;
};

}  // namespace engine
