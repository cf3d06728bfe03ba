/*
 * Keeps the process-wide table of registered types and answers questions about them. Add files a
 * type's description under its C++ type and its content name, and the finders read those two maps.
 * Questions that involve inheritance walk the base chain, whose links are looked up in the same
 * table when first needed, so a type may register before its base. Neither the table nor the
 * results cached in a TypeInfo are locked.
 */
#include "engine/core/type_registry.h"

#include <cxxabi.h>

#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, const TypeInfo*> byContentName;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

const std::vector<TypeInfo::DeclaredField>& TypeInfo::allFields() const {
    // Rebuilt on each call until the whole base chain is known: while the base is unregistered,
    // base() is null although baseType differs from type, so the flag stays false and the next
    // call gathers again.
    if (!allFieldsGathered_) {
        const TypeInfo* b = base();
        allFields_ = b ? b->allFields() : std::vector<DeclaredField>{};
        if (fields)
            for (const auto& f : *fields) allFields_.push_back({f.get(), this});
        // A base that has not registered yet may still bring fields.
        allFieldsGathered_ = b ? b->allFieldsGathered_ : baseType == type;
    }
    return allFields_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(Polymorphic* object, const std::function<void(const FieldInfo&, void*)>& fn) const {
    if (const TypeInfo* b = base()) b->ForEachField(object, fn);
    if (!fields) return;
    // Each level converts the object to its own type, so fn gets a pointer that fits the field's
    // declaring type.
    void* self = upcast(object);
    for (const auto& f : *fields) fn(*f, self);
}

MessageHandler TypeInfo::FindMessage(std::string_view message) const {
    // Starts at the type itself, so its handler wins over a base's of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& [name, handler] : t->messages)
            if (name == message) return handler;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& r = Instance();
    if (r.byContentName.count(info.contentName))
        throw std::logic_error("type registered twice under the name " + info.contentName);
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *owned;
    // The size before insertion: the first type gets 0, the third 2, and TypeTable uses that as
    // its slot number.
    ref.index = r.byType.size();
    r.byContentName[ref.contentName] = &ref;
    r.byType.emplace(ref.type, std::move(owned));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& r = Instance();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

size_t TypeRegistry::Count() { return Instance().byType.size(); }

const TypeInfo* TypeRegistry::FindByContentName(std::string_view contentName) {
    const Registry& r = Instance();
    auto it = r.byContentName.find(std::string(contentName));
    return it == r.byContentName.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(const std::type_info& type) {
    if (const TypeInfo* info = Find(type)) return info->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace engine
