#pragma once
#include <cstdint>
#include <string>

#include "engine/core/reflect.h"
#include "framework/links/shared_variable_attribute.h"

// One-value records shared by name among the components of one scene object, held as value vars of its
// SharedObject. Readers keep the reference and read `value` directly; there is no change notification.
namespace SharedObjectNs::BaseVariables {

class IntVariable : public engine::Polymorphic, public SharedVariableAttribute {
public:
    int32_t value = 0;
    static void Reflect(engine::FieldList<IntVariable>& f) { f.Add("value", &IntVariable::value); }
};

class FloatVariable : public engine::Polymorphic, public SharedVariableAttribute {
public:
    float value = 0;
    static void Reflect(engine::FieldList<FloatVariable>& f) { f.Add("value", &FloatVariable::value); }
};

class StringVariable : public engine::Polymorphic, public SharedVariableAttribute {
public:
    std::string value;
    static void Reflect(engine::FieldList<StringVariable>& f) { f.Add("value", &StringVariable::value); }
};

class BoolVariable : public engine::Polymorphic, public SharedVariableAttribute {
public:
    bool value = false;
    static void Reflect(engine::FieldList<BoolVariable>& f) { f.Add("value", &BoolVariable::value); }
};

}  // namespace SharedObjectNs::BaseVariables
