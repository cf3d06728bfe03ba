#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/reflect.h"
#include "framework/links/injector.h"
#include "framework/variables/shared_variables.h"

namespace SharedObjectNs::BaseVariables {

// An authored value that either names a shared variable of the component's SharedObject or, with an
// empty name, keeps its own value. Bound once by Awake; reads and writes go to the bound record if any.
template <class Record, class Value>
class LocalVariable {
public:
    std::string _name;
    Value _localValue{};
    Kestrum::Link<Record> _variable;

    // Throws the injector's not-found error for a name it does not hold under Record; then stays unbound.
    void Awake(IInjector& injector) {
        if (_name.empty()) {
            _variable = nullptr;
            _bound = false;
            return;
        }
        _variable = injector.GetInternalLink<Record>(_name);
        _bound = true;
    }

    // A bound variable whose SharedObject is gone throws engine::MissingReferenceError here.
    const Value& value() const { return _bound ? _variable->value : _localValue; }
    void SetValue(Value v) { (_bound ? _variable->value : _localValue) = std::move(v); }

    static void Reflect(engine::FieldList<LocalVariable>& f) {
        f.Add("_name", &LocalVariable::_name).Add("_localValue", &LocalVariable::_localValue);
    }

private:
    bool _bound = false;
};

using IntLocalVariable = LocalVariable<IntVariable, int32_t>;
using FloatLocalVariable = LocalVariable<FloatVariable, float>;
using StringLocalVariable = LocalVariable<StringVariable, std::string>;
using BoolLocalVariable = LocalVariable<BoolVariable, bool>;

}  // namespace SharedObjectNs::BaseVariables
