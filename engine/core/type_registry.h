#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class FieldInfo;

enum class TypeKind { Component, Asset, Record };

// A named message's handler; `argument` is what the sender passed along, or nullptr.
using MessageHandler = void (*)(Component&, Object* argument);
using MessageList = std::vector<std::pair<std::string, MessageHandler>>;

// What the engine knows of a registered type: its names, its creation priority, how to make one,
// its authored fields (in declaration order) and the named messages it handles.
struct TypeInfo {
    TypeInfo(std::type_index type, std::type_index baseType) : type(type), baseType(baseType) {}

    std::string name;         // simple name, e.g. "EvolutionData"
    std::string contentName;  // name used by "$type" in content, e.g. "PlayerCharacter.EvolutionData"
    std::type_index type;
    std::type_index baseType;  // == type for a root
    TypeKind kind = TypeKind::Record;
    int priority = 0;
    std::function<std::unique_ptr<Polymorphic>()> create;  // empty for abstract types
    void* (*upcast)(Polymorphic*) = nullptr;               // Polymorphic* to this exact type, as void*
    const std::vector<std::unique_ptr<FieldInfo>>* fields = nullptr;  // own fields only
    MessageList messages;
    size_t index = 0;  // the order of registration, from 0: a dense key for tables by type

    const TypeInfo* base() const;

    // Every field with the type that declares it, base type's first.
    struct DeclaredField {
        const FieldInfo* field;
        const TypeInfo* owner;
    };
    const std::vector<DeclaredField>& allFields() const;

private:
    mutable const TypeInfo* base_ = nullptr;  // resolved on first use, once every type has registered
    mutable std::vector<DeclaredField> allFields_;  // gathered on first use, likewise
    mutable bool allFieldsGathered_ = false;

public:
    bool IsA(const TypeInfo& other) const;
    // Calls fn(field, object-as-declaring-type) for every field, base type's first.
    void ForEachField(Polymorphic* object, const std::function<void(const FieldInfo&, void*)>& fn) const;
    MessageHandler FindMessage(std::string_view message) const;
};

class TypeRegistry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(const Polymorphic& object) { return Find(typeid(object)); }
    static const TypeInfo* FindByContentName(std::string_view contentName);
    // How many types have registered.
    static size_t Count();
    // The registered simple name, or the demangled C++ name for an unregistered type.
    static std::string NameOf(const std::type_info& type);
    template <class T>
    static const TypeInfo& Of() {
        const TypeInfo* info = Find(typeid(T));
        if (!info) throw std::logic_error("type is not registered: " + NameOf(typeid(T)));
        return *info;
    }
};

// Inline: type lookups walk base chains in per-frame and per-load loops.
inline const TypeInfo* TypeInfo::base() const {
    if (!base_ && baseType != type) base_ = TypeRegistry::Find(baseType);
    return base_;
}

}  // namespace engine
