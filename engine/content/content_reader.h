#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

class ContentDatabase;

// Reads one content file. Objects are read in two passes: the first builds the tree (objects, components,
// included templates), the second reads component fields, so a reference may name an object further down.
class ContentReader final : public LoadContext {
public:
    ContentReader(ContentDatabase& database, std::string contentPath)
        : database_(database), contentPath_(std::move(contentPath)) {}

    [[noreturn]] void Fail(const std::string& message) override;
    Object* ResolveReference(const Json& value, const std::type_info& wanted) override;

    // First pass over one object description (the caller has pushed its place).
    std::unique_ptr<SceneObject> ReadObject(const Json& description, int depth = 0);
    // Second pass; `roots` are the objects that "@Path" references of this file start from.
    void ReadFields(std::vector<SceneObject*> roots);

    // The current place as a JSON pointer ("/objects/2/components/0/speed"), "" at the top.
    std::string Pointer() const;

private:
    struct Deferred {
        std::vector<std::string> places;
        Component* component;
        const Json* fields;
        bool authoredComponent;  // a component description (with "$type", "enabled"), not an override
    };

    void ReadComponent(SceneObject& owner, const Json& description);
    void ReadOverrides(SceneObject& included, const Json& overrides);
    SceneObject* FindObject(std::string_view path) const;
    Component* FindComponent(SceneObject& object, const TypeInfo& type) const;

    // Deeper trees are refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 200;

    ContentDatabase& database_;
    std::string contentPath_;
    std::vector<Deferred> deferred_;
    std::vector<SceneObject*> roots_;
};

// Pushes a place for the lifetime of the scope.
class ScopedPlace {
public:
    ScopedPlace(LoadContext& ctx, std::string place) : ctx_(ctx) { ctx_.PushPlace(std::move(place)); }
    ~ScopedPlace() { ctx_.PopPlace(); }
    ScopedPlace(const ScopedPlace&) = delete;
    ScopedPlace& operator=(const ScopedPlace&) = delete;

private:
    LoadContext& ctx_;
};

}  // namespace engine
