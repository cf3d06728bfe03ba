#pragma once
#include <optional>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine {

// A value worked out once per registered type and then read by the type's index. What a component is to a
// lookup or a system (a T or not, its role, the interfaces it implements) depends on its class alone, and
// finding it out (dynamic_cast, a walk up the bases) costs far more than reading it back.
template <class Value>
class TypeTable {
public:
    template <class Compute>
    Value Get(const TypeInfo& type, Compute&& compute) {
        if (type.index >= slots_.size()) slots_.resize(TypeRegistry::Count());
        std::optional<Value>& slot = slots_[type.index];
        if (!slot) slot = compute();
        return *slot;
    }

private:
    std::vector<std::optional<Value>> slots_;
};

}  // namespace engine
