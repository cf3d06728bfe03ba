#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

namespace detail {
// The process-wide slot table behind Ref<T>: a slot's generation grows when its object goes, so an old
// reference no longer matches. Slot 0 is never handed out, so a default Ref is absent.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectSlots {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> free;
};
// Constant-initialised, so it exists before any object and every lookup is a plain load.
extern constinit ObjectSlots gObjectSlots;
}  // namespace detail

// Root of every polymorphic type the engine can name, publish or hold by "is a T" tests:
// engine objects and plain value records alike, so one dynamic_cast answers for both.
class Polymorphic {
public:
    virtual ~Polymorphic() = default;
};

// Base of everything the engine creates and references by identity: scene objects, components, assets.
// Each live object owns a slot in a process-wide table; Ref<T> checks the slot's generation, so a
// reference to a destroyed object reads as absent instead of dangling.
class Object : public Polymorphic {
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

    // Looks an object up by slot; nullptr once the object that held it is gone.
    static Object* Lookup(uint32_t index, uint32_t generation) {
        const auto& slots = detail::gObjectSlots.slots;
        if (index >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }

    // Name of the dynamic type: the registered name when there is one.
    std::string TypeName() const;

private:
    uint32_t slot_;
    uint32_t generation_;
};

// Thrown when code uses a link whose target is missing or destroyed; the callback boundary logs it.
class MissingReferenceError : public std::exception {
public:
    explicit MissingReferenceError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type);

// A non-owning link to an engine object (or to an interface an engine object implements).
// Reads as absent once its target is destroyed; using it while absent throws MissingReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    // A set pointer was taken from a live object, whose slot exists for good (the table never shrinks) and
    // keeps its generation until that object goes: one load answers.
    T* get() const {
        return ptr_ && detail::gObjectSlots.slots.data()[index_].generation == generation_ ? ptr_ : nullptr;
    }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // Throws MissingReferenceError naming T when absent.
    T* Checked() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T));
        return p;
    }

private:
    void Reset(T* target) {
        ptr_ = target;
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (!object) {
            ptr_ = nullptr;
            return;
        }
        index_ = object->slotIndex();
        generation_ = object->slotGeneration();
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
