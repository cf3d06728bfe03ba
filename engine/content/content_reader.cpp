/*
 * Turns the parsed JSON of a content file into live objects and resolves the references between
 * them. ReadObject builds the tree recursively and queues each component description and override
 * in deferred_; ReadFields must follow once the whole tree stands, and fills the fields in queue
 * order. References are resolved during that second step, against the roots handed to ReadFields
 * or through the database. The place stack of the LoadContext is kept in step with the JSON being
 * read, so that Fail can say where it stopped.
 */
#include "engine/content/content_reader.h"

#include <algorithm>
#include <array>

#include "engine/content/content_database.h"
#include "engine/content/content_error.h"
#include "engine/core/tree_copy.h"

namespace engine {
namespace {

// The keys of an object description, in the order of ObjectKey.
constexpr std::array kObjectKeys{"name",  "tag",        "layer",    "active",   "position", "rotation",
                                 "scale", "components", "children", "template", "overrides"};
// These values index both kObjectKeys and the `found` array in ReadObject, so a new key needs the
// same position in both lists.
enum ObjectKey {
    kName,
    kTag,
    kLayer,
    kActive,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kTemplate,
    kOverrides
};

// Escapes as JSON Pointer requires: a~b/c becomes a~0b~1c. Override keys hold object paths, so
// their slashes would otherwise read as extra levels.
std::string EscapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The key is pushed before the codec runs, so a failure inside it is reported at that key.
template <class T>
T ReadValue(const Json& j, const char* key, LoadContext& ctx) {
    ScopedPlace place(ctx, key);
    T value{};
    Codec<T>::Read(value, j, ctx);
    return value;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// Puts file and place before the message, as in "scenes/A.scene.json: /objects/2/layer: ..."; at
// the top of the document the place is left out.
void ContentReader::Fail(const std::string& message) {
    const std::string pointer = Pointer();
    throw ContentError(contentPath_ + ": " + (pointer.empty() ? "" : pointer + ": ") + message);
}

std::string ContentReader::Pointer() const {
    std::string out;
    for (const auto& p : places()) {
        out += '/';
        out += EscapePointerToken(p);
    }
    return out;
}

// Applies the keys in a fixed order, whatever their order in the file: the template copy or a new
// object first, then its own values, components and children, and the overrides last. Component
// fields are still unread when this returns.
std::unique_ptr<SceneObject> ContentReader::ReadObject(const Json& j, int depth) {
    if (!j.is_object()) Fail("expected an object description {\"name\": ..., \"components\": [...]}");
    // The outermost object has depth 0, so depth 200 is still read and 201 is refused.
    if (depth > kMaxDepth) Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    // One pass over the keys finds each value and refuses unknown keys.
    std::array<const Json*, kObjectKeys.size()> found{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto known = std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key());
        if (known == kObjectKeys.end()) {
            ScopedPlace place(*this, it.key());
            Fail("unknown key \"" + it.key() +
                 "\"; an object has name, tag, layer, active, position, rotation, scale, "
                 "components, children, template and overrides");
        }
        found[known - kObjectKeys.begin()] = &it.value();
    }
    const auto value = [&](ObjectKey key) { return found[key]; };
    const auto has = [&](ObjectKey key) { return found[key] != nullptr; };

    std::unique_ptr<SceneObject> object;
    if (has(kTemplate)) {
        const auto path = ReadValue<std::string>(*value(kTemplate), "template", *this);
        ScopedPlace place(*this, "template");
        // The template is shared, so this object gets its own copy to change. A failure in the
        // template is thrown again from here, which puts this file and place in front of the
        // template's own message.
        try {
            object = CopyTree(database_.LoadTemplate(path).root());
        } catch (const ContentError& e) {
            Fail(e.what());
        }
    } else {
        if (has(kOverrides)) {
            ScopedPlace place(*this, "overrides");
            Fail("overrides apply to an included template; this object has no \"template\"");
        }
        object = std::make_unique<SceneObject>();
    }
    // A key that is absent leaves the value of the template copy or of the new object untouched.
    if (has(kName)) object->SetName(ReadValue<std::string>(*value(kName), "name", *this));
    if (has(kTag)) object->SetTag(ReadValue<std::string>(*value(kTag), "tag", *this));
    if (has(kLayer)) {
        const int layer = ReadValue<int>(*value(kLayer), "layer", *this);
        if (layer < 0 || layer > 31) {
            ScopedPlace place(*this, "layer");
            Fail("layer must be 0..31, got " + std::to_string(layer));
        }
        object->SetLayer(layer);
    }
    if (has(kActive)) object->SetActive(ReadValue<bool>(*value(kActive), "active", *this));
    Transform& t = object->transform();
    if (has(kPosition)) t.SetLocalPosition(ReadValue<glm::vec3>(*value(kPosition), "position", *this));
    if (has(kRotation)) t.SetLocalRotation(ReadValue<glm::quat>(*value(kRotation), "rotation", *this));
    if (has(kScale)) t.SetLocalScale(ReadValue<glm::vec3>(*value(kScale), "scale", *this));
    const auto eachItem = [&](ObjectKey key, const auto& readItem) {
        if (!has(key)) return;
        ScopedPlace place(*this, kObjectKeys[key]);
        const Json& items = *value(key);
        if (!items.is_array()) Fail("expected an array");
        for (size_t i = 0; i < items.size(); ++i) {
            ScopedPlace index(*this, std::to_string(i));
            readItem(items[i]);
        }
    };
    eachItem(kComponents, [&](const Json& item) { ReadComponent(*object, item); });
    eachItem(kChildren, [&](const Json& item) { object->AddChild(ReadObject(item, depth + 1)); });
    // Components and children added above can be targets too. Their own fields were queued
    // earlier, so where both set the same field the override is applied last.
    if (has(kOverrides)) {
        ScopedPlace place(*this, "overrides");
        ReadOverrides(*object, *value(kOverrides));
    }
    return object;
}

// Creates and attaches the component at once, so that references and overrides can find it, but
// leaves its fields for ReadFields. Only "enabled" is applied here.
void ContentReader::ReadComponent(SceneObject& owner, const Json& j) {
    if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string())
        Fail("expected a component {\"$type\": \"Name\", fields...}");
    const std::string name = j["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::FindByContentName(name);
    {
        ScopedPlace place(*this, "$type");
        if (!type) Fail("unknown type \"" + name + "\"");
        if (!type->IsA(TypeRegistry::Of<Component>())) Fail("type \"" + name + "\" is not a component");
        if (!type->create) Fail("type \"" + name + "\" cannot be created from content");
    }
    // Ownership passes from the Polymorphic pointer to a Component one. The IsA check above comes
    // first because a failed cast would give null, and the object would be lost on release().
    std::unique_ptr<Polymorphic> made = type->create();
    auto* component = dynamic_cast<Component*>(made.get());
    made.release();
    owner.AddComponent(std::unique_ptr<Component>(component), type);
    if (j.contains("enabled")) component->SetEnabled(ReadValue<bool>(j["enabled"], "enabled", *this));
    // Keeps a pointer into the JSON, not a copy, so the document and the component must both live
    // until ReadFields has run. The places are copied, as the stack will have moved on by then.
    deferred_.push_back({places(), component, &j, true});
}

// Overrides: {"Child/Path:Type": {fields...}}, the path relative to the included object ("" for itself).
void ContentReader::ReadOverrides(SceneObject& included, const Json& overrides) {
    if (!overrides.is_object()) Fail("expected an object {\"Path:Type\": {fields...}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        ScopedPlace place(*this, it.key());
        const std::string& key = it.key();
        // Splits at the last colon, so an object name may hold one: "A:B/C:Light" gives the path
        // "A:B/C" and the type "Light".
        const size_t colon = key.rfind(':');
        if (colon == std::string::npos)
            Fail("an override is named \"Path:Type\" (\":Type\" for the object itself)");
        const std::string path = key.substr(0, colon);
        const std::string typeName = key.substr(colon + 1);
        SceneObject* target = path.empty() ? &included : included.Find(path);
        if (!target) Fail("the override leads nowhere: no object \"" + path + "\" in the included template");
        const TypeInfo* type = TypeRegistry::FindByContentName(typeName);
        if (!type) Fail("unknown type \"" + typeName + "\"");
        Component* component = FindComponent(*target, *type);
        if (!component) Fail("the override leads nowhere: \"" + target->name() + "\" has no " + typeName);
        if (!it.value().is_object()) Fail("expected an object with fields");
        deferred_.push_back({places(), component, &it.value(), false});
    }
}

// Call it after ReadObject has run for all the roots. Each queued entry gets the place stack it
// was queued with, so errors point at its own description; the caller's stack is put back at the
// end.
void ContentReader::ReadFields(std::vector<SceneObject*> roots) {
    roots_ = std::move(roots);
    const std::vector<std::string> outer = places();
    for (const Deferred& d : deferred_) {
        while (!places().empty()) PopPlace();
        for (const auto& p : d.places) PushPlace(p);
        const TypeInfo& type = *TypeRegistry::Find(*d.component);
        // "$type" and "enabled" were dealt with in ReadComponent, so they are named here as keys
        // that are not fields. An override gets no such exception.
        if (d.authoredComponent)
            ReadObjectFields(type, *d.component, *d.fields, *this, {"$type", "enabled"});
        else
            ReadObjectFields(type, *d.component, *d.fields, *this);
    }
    while (!places().empty()) PopPlace();
    for (const auto& p : outer) PushPlace(p);
    deferred_.clear();
}

// The first segment picks a root by name and the rest is searched below it: "Door/Hinge/Pin" takes
// root "Door", then looks for "Hinge/Pin". If roots share a name, the first one decides, even when
// the rest is not found below it.
SceneObject* ContentReader::FindObject(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots_)
        if (root->name() == first)
            return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
}

// Returns the first component whose type is `type` or derives from it, so naming a base type finds
// a derived component; null if there is none.
Component* ContentReader::FindComponent(SceneObject& object, const TypeInfo& type) const {
    for (const auto& c : object.components())
        if (const TypeInfo* t = TypeRegistry::Find(*c); t && t->IsA(type)) return c.get();
    return nullptr;
}

// Text starting with "@" is looked up among this file's objects, anything else through the
// database. `wanted` only helps to choose a component when the text names no type; the result is
// not compared with it here.
Object* ContentReader::ResolveReference(const Json& value, const std::type_info& wanted) {
    if (!value.is_string())
        Fail("expected a reference: \"@Object/Path\", \"@Object/Path:Type\", a content path or null");
    const std::string text = value.get<std::string>();
    if (text.starts_with("@")) {
        if (roots_.empty())
            Fail("a data asset can reference only assets and templates, not \"" + text + "\"");
        // In "@Door/Hinge:Light" the colon is at 11, so the path is the 10 characters after the
        // "@", "Door/Hinge".
        const size_t colon = text.find(':');
        const std::string path = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        SceneObject* object = FindObject(path);
        if (!object)
            Fail("the reference \"" + text + "\" leads nowhere: no object \"" + path + "\" in this file");
        const TypeInfo* type = nullptr;
        if (colon != std::string::npos) {
            const std::string typeName = text.substr(colon + 1);
            type = TypeRegistry::FindByContentName(typeName);
            if (!type) Fail("unknown type \"" + typeName + "\" in the reference \"" + text + "\"");
        } else if (const TypeInfo* w = TypeRegistry::Find(wanted);
                   w && w->IsA(TypeRegistry::Of<Component>())) {
            type = w;
        }
        // With no type named, "@Door" gives the object itself, unless the field wants a component
        // type: then it gives the first matching component on Door.
        if (!type) return object;
        Component* component = FindComponent(*object, *type);
        if (!component)
            Fail("the reference \"" + text + "\" leads nowhere: \"" + path + "\" has no " + type->name);
        return component;
    }
    if (!EndsWith(text, ".asset.json") && !EndsWith(text, ".template.json"))
        Fail("the reference \"" + text +
             "\" is neither \"@Object/Path\" nor a content path ending in .asset.json or .template.json");
    try {
        return &database_.Refer(text);
    } catch (const ContentError& e) {
        Fail(e.what());
    }
}

}  // namespace engine
