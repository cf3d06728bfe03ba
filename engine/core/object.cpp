#include "engine/core/object.h"

#include <vector>

#include "engine/core/type_registry.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out, so a default Ref is absent
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.free.empty()) {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(slot_);
}

Object* Object::Lookup(uint32_t index, uint32_t generation) {
    const SlotTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

std::string Object::TypeName() const { return TypeRegistry::NameOf(typeid(*this)); }

void ThrowMissingReference(const std::type_info& type) {
    throw MissingReferenceError("missing reference: the " + TypeRegistry::NameOf(type) +
                                " this link points to is not set or was destroyed");
}

}  // namespace engine
