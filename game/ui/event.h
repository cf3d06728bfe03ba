#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Client::Ui {

// A multicast event: handlers run in the order they subscribed. A call reaches the handlers present when it
// starts, so a handler may subscribe or unsubscribe others meanwhile.
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(Args...)> handler) {
        handlers_.push_back({nextToken_, std::move(handler)});
        return nextToken_++;
    }
    // Unsubscribing an unknown token does nothing.
    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [&](const Entry& e) { return e.token == token; });
    }
    bool hasSubscribers() const { return !handlers_.empty(); }

    void Invoke(Args... args) {
        const std::vector<Entry> present = handlers_;
        for (const Entry& e : present) e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> handler;
    };
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

}  // namespace Client::Ui
