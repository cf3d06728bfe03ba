/*
 * Gives each engine object a slot on construction and frees it on destruction, recycling both
 * slots and memory blocks. The table grows only when no freed slot is waiting.
 */
#include "engine/core/object.h"

#include "engine/core/block_pool.h"
#include "engine/core/type_registry.h"

namespace engine {
constinit detail::ObjectSlots detail::gObjectSlots;

Object::Object() {
    detail::ObjectSlots& t = detail::gObjectSlots;
    if (t.slots.empty()) t.slots.emplace_back();  // slot 0 stays empty
    if (t.free.empty()) {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    detail::ObjectSlots& t = detail::gObjectSlots;
    detail::ObjectSlot& s = t.slots[slot_];
    s.object = nullptr;
    // Links made to the old object hold the previous generation, say 1, while the slot's next
    // owner takes 2, so they stay absent after reuse. This runs after the derived destructors,
    // during which links still resolve.
    ++s.generation;
    t.free.push_back(slot_);
}

void* Object::operator new(size_t size) { return detail::AllocateRecycled(size); }
// The virtual destructor makes size that of the dynamic type, matching the allocation.
void Object::operator delete(void* block, size_t size) noexcept { detail::ReleaseRecycled(block, size); }

std::string Object::TypeName() const { return TypeRegistry::NameOf(typeid(*this)); }

void ThrowMissingReference(const std::type_info& type) {
    throw MissingReferenceError("missing reference: the " + TypeRegistry::NameOf(type) +
                                " this link points to is not set or was destroyed");
}

}  // namespace engine
