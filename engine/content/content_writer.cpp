/*
 * Turns live objects into the JSON that the content reader takes. The two functions at the end
 * choose the roots and hand them to a ContentWriter, which walks each tree and is also the context
 * the codecs call back to write references. A reference to an object is spelled as a path from one
 * of those roots, so the writer must know them all before it writes the first object.
 */
#include "engine/content/content_writer.h"

#include <algorithm>

#include "engine/content/content_error.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

class ContentWriter final : public SaveContext {
public:
    explicit ContentWriter(std::vector<const SceneObject*> roots) : roots_(std::move(roots)) {}

    // An asset without a content path was made in code; it matches none of the later cases and
    // ends in the throw.
    Json ReferenceTo(const Object& target) override {
        if (auto* asset = dynamic_cast<const DataAsset*>(&target); asset && !asset->contentPath().empty())
            return asset->contentPath();
        if (auto* t = dynamic_cast<const Template*>(&target)) return t->contentPath();
        if (auto* object = dynamic_cast<const SceneObject*>(&target))
            if (std::string path = PathOf(*object); !path.empty()) return path;
        if (auto* c = dynamic_cast<const Component*>(&target))
            if (std::string path = PathOf(c->sceneObject()); !path.empty())
                return path + ":" + TypeRegistry::Find(*c)->contentName;
        throw ContentError("cannot write a reference to a " + target.TypeName() +
                           " that is neither among the written objects nor loaded content");
    }

    // Writes the tree as it stands: objects that came from a template are written out in full,
    // with no "template" or "overrides" key. "enabled" appears only when false, since the reader
    // leaves a component as created when the key is absent.
    Json Object(const SceneObject& o) {
        Json out = Json::object();
        out["name"] = o.name();
        out["tag"] = o.tag();
        out["layer"] = o.layer();
        out["active"] = o.activeSelf();
        out["position"] = Codec<glm::vec3>::Write(o.transform().localPosition(), *this);
        out["rotation"] = Codec<glm::quat>::Write(o.transform().localRotation(), *this);
        out["scale"] = Codec<glm::vec3>::Write(o.transform().localScale(), *this);
        Json components = Json::array();
        for (const auto& c : o.components()) {
            Json component = WritePolymorphic(*c, *this);
            if (!c->enabled()) component["enabled"] = false;
            components.push_back(std::move(component));
        }
        out["components"] = std::move(components);
        Json children = Json::array();
        for (const auto& child : o.children()) children.push_back(Object(*child));
        out["children"] = std::move(children);
        return out;
    }

private:
    // "@Root/Child" from one of the written roots, or "" for an object outside them.
    std::string PathOf(const SceneObject& object) const {
        // Builds the path from the object upwards: for Pin below Hinge below the root Door it
        // grows from "Pin" to "Hinge/Pin" to "Door/Hinge/Pin", and returns "@Door/Hinge/Pin".
        std::string path;
        for (const SceneObject* at = &object; at; at = at->parent()) {
            path = path.empty() ? at->name() : at->name() + "/" + path;
            if (std::find(roots_.begin(), roots_.end(), at) != roots_.end()) return "@" + path;
        }
        return "";
    }

    std::vector<const SceneObject*> roots_;
};

}  // namespace

Json WriteSceneJson(const Scene& scene) {
    std::vector<const SceneObject*> roots;
    for (const auto& root : scene.roots()) roots.push_back(root.get());
    ContentWriter writer(roots);
    Json objects = Json::array();
    for (const SceneObject* root : roots) objects.push_back(writer.Object(*root));
    return Json{{"objects", std::move(objects)}};
}

// The result is the bare object description, without the "objects" array of a scene. Paths still
// begin with the root's own name.
Json WriteTemplateJson(const SceneObject& root) {
    ContentWriter writer({&root});
    return writer.Object(root);
}

}  // namespace engine
