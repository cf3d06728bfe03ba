#pragma once
// Reads authored fields as a content file would, with references resolved from a fixed table.
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/reflect.h"

namespace test {

class TestLoad final : public engine::LoadContext {
public:
    std::map<std::string, engine::Object*> objects;

    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
    engine::Object* ResolveReference(const engine::Json& value, const std::type_info&) override {
        auto it = objects.find(value.get<std::string>());
        if (it == objects.end()) Fail("no object " + value.dump());
        return it->second;
    }
    void Load(engine::Polymorphic& object, const char* json) {
        engine::ReadObjectFields(*engine::TypeRegistry::Find(object), object, engine::Json::parse(json),
                                 *this);
    }
};

}  // namespace test
