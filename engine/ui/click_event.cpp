/*
 * Keeps click listeners in the order they were added and lets them add or remove listeners while
 * running. Removal empties the id, and the entry itself is erased only when no Invoke is under
 * way, so indices stay valid.
 */
#include "engine/ui/click_event.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

ListenerId ClickEvent::AddListener(std::function<void()> listener) {
    const ListenerId id{nextId_++};
    entries_.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::RemoveListener(ListenerId id) {
    for (Entry& e : entries_)
        if (e.id == id) {
            e.id = {};
            e.call = nullptr;
        }
    if (!invoking_) std::erase_if(entries_, [](const Entry& e) { return !e.id; });
}

void ClickEvent::RemoveAllListeners() {
    for (Entry& e : entries_) e.id = {};
    if (!invoking_) entries_.clear();
}

size_t ClickEvent::listenerCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.id); });
}

void ClickEvent::Invoke(Component& owner) {
    ++invoking_;
    // Fixed at the start, so a listener added during this click first runs on the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].id) continue;
        // A copy: the listener may remove itself while it runs.
        std::function<void()> call = entries_[i].call;
        owner.engine().Guard(owner, "click listener", call);
    }
    // A nested Invoke leaves the erasing to the outermost, whose loop still relies on the indices.
    if (--invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.id; });
}

}  // namespace engine
