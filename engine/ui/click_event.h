#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

// Identifies one added listener, so that exactly that one can be removed.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

// The listeners of a click. A call reaches the listeners present when it starts; one added during a call
// waits for the next, one removed during a call is not reached.
class ClickEvent {
public:
    ListenerId AddListener(std::function<void()> listener);
    // Removing an unknown or already removed listener does nothing.
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t listenerCount() const;

    // Calls each listener inside `owner`'s failure boundary, so one failing listener does not stop the rest.
    void Invoke(Component& owner);

private:
    struct Entry {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
