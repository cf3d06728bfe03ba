/*
 * Moves authored values between JSON and live objects by walking lists of field descriptors.
 * ReadFields matches each JSON key to a descriptor, whose codec parses the value; polymorphic
 * values first go through the type registry, which supplies the class to create. Writing and
 * copying use descriptors too, so a member without one is neither loaded, saved nor copied.
 * Loading relies on LoadContext::Fail throwing: the code after a failed check assumes that the
 * check held.
 */
#include "engine/core/reflect.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math.h"

namespace engine {

void ReadFields(const std::vector<const std::vector<std::unique_ptr<FieldInfo>>*>& lists,
                const std::vector<void*>& objects, const Json& value, LoadContext& ctx,
                std::initializer_list<std::string_view> reservedKeys) {
    if (!value.is_object()) ctx.Fail("expected an object with fields");
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
        const FieldInfo* field = nullptr;
        void* owner = nullptr;
        // The two vectors run in parallel: objects[i] is the object pointer that the fields of
        // lists[i] expect. The first match wins, so with lists built by CollectFields a base's
        // field is found ahead of a derived one with the same name.
        for (size_t i = 0; i < lists.size() && !field; ++i) {
            if (!lists[i]) continue;
            for (const auto& f : *lists[i])
                if (f->name() == key) {
                    field = f.get();
                    owner = objects[i];
                    break;
                }
        }
        // Pushed before the unknown-field check so that both failures below report this key.
        ctx.PushPlace(key);
        if (!field) ctx.Fail("unknown field \"" + key + "\"");
        field->Read(owner, it.value(), ctx);
        ctx.PopPlace();
    }
}

namespace {

void CollectFields(const TypeInfo& type, Polymorphic& object,
                   std::vector<const std::vector<std::unique_ptr<FieldInfo>>*>& lists, std::vector<void*>& objects) {
    // Bases go first, so the lists run from the root type down to the derived one.
    if (const TypeInfo* b = type.base()) CollectFields(*b, object, lists, objects);
    lists.push_back(type.fields);
    // Member fields cast this void pointer straight to their declaring class, so it must already
    // be adjusted to that class; with several bases the addresses can differ.
    objects.push_back(type.upcast(&object));
}

}  // namespace

void ReadObjectFields(const TypeInfo& type, Polymorphic& object, const Json& value, LoadContext& ctx,
                      std::initializer_list<std::string_view> reservedKeys) {
    std::vector<const std::vector<std::unique_ptr<FieldInfo>>*> lists;
    std::vector<void*> objects;
    CollectFields(type, object, lists, objects);
    ReadFields(lists, objects, value, ctx, reservedKeys);
}

Json WriteObjectFields(const TypeInfo& type, Polymorphic& object, SaveContext& ctx) {
    Json out = Json::object();
    type.ForEachField(&object, [&](const FieldInfo& f, void* self) { out[f.name()] = f.Write(self, ctx); });
    return out;
}

void CopyObjectFields(const TypeInfo& type, Polymorphic& destination, Polymorphic& source, CopyContext& ctx) {
    const TypeInfo* owner = nullptr;
    void* d = nullptr;
    void* s = nullptr;
    for (const auto& [field, declaredBy] : type.allFields()) {
        // Recomputes the two pointers only when the declaring type changes; the null start makes
        // the first field do so.
        if (declaredBy != owner) {
            owner = declaredBy;
            d = owner->upcast(&destination);
            s = owner->upcast(&source);
        }
        field->Copy(d, s, ctx);
    }
}

void Codec<glm::quat>::Read(glm::quat& q, const Json& j, LoadContext& ctx) {
    if (j.is_array()) {
        glm::vec3 euler;
        VectorCodec<3>::ReadNumbers(euler, j, ctx);
        q = EulerDegrees(euler);
        return;
    }
    // Exactly these four keys are accepted; a fifth falls through to the failure at the end.
    if (j.is_object() && j.size() == 4 && j.contains("x") && j.contains("y") && j.contains("z") && j.contains("w") &&
        j["x"].is_number() && j["y"].is_number() && j["z"].is_number() && j["w"].is_number()) {
        q = glm::quat(ReadFiniteNumber<float>(j["w"], ctx), ReadFiniteNumber<float>(j["x"], ctx),
                      ReadFiniteNumber<float>(j["y"], ctx), ReadFiniteNumber<float>(j["z"], ctx));
        float len = glm::length(q);
        // Written as a negated comparison so that NaN fails too. Finite parts can still overflow:
        // 1e30 squared is infinite in a float.
        if (!(len > 1e-6f) || !std::isfinite(len)) ctx.Fail("a rotation quaternion must not be zero");
        q /= len;
        return;
    }
    ctx.Fail("expected a rotation: Euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}");
}

Json Codec<glm::quat>::Write(const glm::quat& q, SaveContext&) {
    return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

void Codec<Color>::Read(Color& c, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Alpha starts at 255, so "#ff8000" fills three entries and comes out opaque as 1, 0.502,
        // 0, 1.
        unsigned v[4] = {0, 0, 0, 255};
        int n = 0;
        if (s.size() == 7 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &v[0], &v[1], &v[2]);
        else if (s.size() == 9 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &v[0], &v[1], &v[2], &v[3]);
        if (n != static_cast<int>(s.size() - 1) / 2) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        c = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
        std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); })) {
        c = {ReadFiniteNumber<float>(j[0], ctx), ReadFiniteNumber<float>(j[1], ctx),
             ReadFiniteNumber<float>(j[2], ctx), j.size() == 4 ? ReadFiniteNumber<float>(j[3], ctx) : 1.f};
        return;
    }
    ctx.Fail("expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// Floats rather than hex digits, so values above 1 or between the 1/255 steps survive a save.
Json Codec<Color>::Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }

std::unique_ptr<Polymorphic> ReadPolymorphic(const Json& j, const std::type_info& base, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string())
        ctx.Fail("expected an object with a \"$type\"");
    const std::string name = j["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::FindByContentName(name);
    if (!type) ctx.Fail("unknown type \"" + name + "\"");
    const TypeInfo* wanted = TypeRegistry::Find(base);
    if (!type->create) ctx.Fail("type \"" + name + "\" cannot be created from content");
    auto value = type->create();
    if (wanted && !type->IsA(*wanted))
        ctx.Fail("type \"" + name + "\" is not a " + wanted->name);
    // Without the reservation, ReadFields would reject "$type" as an unknown field.
    ReadObjectFields(*type, *value, j, ctx, {"$type"});
    return value;
}

Json WritePolymorphic(Polymorphic& value, SaveContext& ctx) {
    const TypeInfo* type = TypeRegistry::Find(value);
    if (!type) throw std::logic_error("cannot save an unregistered " + TypeRegistry::NameOf(typeid(value)));
    Json out = Json::object();
    // The same name that ReadPolymorphic looks up when the value is loaded again.
    out["$type"] = type->contentName;
    Json fields = WriteObjectFields(*type, value, ctx);
    for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
    return out;
}

std::unique_ptr<Polymorphic> CopyPolymorphic(Polymorphic& value, CopyContext& ctx) {
    const TypeInfo* type = TypeRegistry::Find(value);
    if (!type || !type->create) throw std::logic_error("cannot copy a " + TypeRegistry::NameOf(typeid(value)));
    auto copy = type->create();
    // The copy starts from its constructor's defaults, and only members with a field descriptor
    // are taken over from the source.
    CopyObjectFields(*type, *copy, value, ctx);
    return copy;
}

}  // namespace engine
