#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Kestrum::CustomEvent {

struct EventOptions {
    bool needBreak = false;
};

// Common base of the events of every data type, so one list can cache them all.
class EventBase {
public:
    virtual ~EventBase() = default;
};

// Handlers run by ascending order and, within one order, in the order they were added; any of them may
// change the data for those after it or stop the chain through EventOptions::needBreak.
template <class T>
class OrderableEvent final : public EventBase {
public:
    // A handler: a target object and a function. Two handlers are equal when both match, so a handler
    // can be removed by naming it again. Holding two pointers keeps adding and invoking allocation-free.
    class Action {
    public:
        // A member function of `target`, e.g. Action::Member<&Listener::OnScore>(listener).
        template <auto Method, class C>
        static Action Member(C& target) {
            return Action(&target, [](void* t, T& data, EventOptions& options) {
                (static_cast<C*>(t)->*Method)(data, options);
            });
        }
        // A callable object that outlives its registration (a lambda kept by the subscriber).
        template <class F>
        static Action Bind(F& callable) {
            return Action(&callable, [](void* t, T& data, EventOptions& options) {
                (*static_cast<F*>(t))(data, options);
            });
        }
        void operator()(T& data, EventOptions& options) const { call_(target_, data, options); }
        bool operator==(const Action&) const = default;

    private:
        using Call = void (*)(void*, T&, EventOptions&);
        Action(void* target, Call call) : target_(target), call_(call) {}
        void* target_;
        Call call_;
    };

    void Add(Action handler, int32_t order) {
        auto it = LowerBound(order);
        if (it == _orderableList.end() || it->order != order) {
            it = _orderableList.insert(it, Order{order, std::make_unique<std::vector<Action>>()});
            ++_keyVersion;
        }
        it->handlers->push_back(handler);
    }

    void Del(Action action, int32_t order) {
        auto it = LowerBound(order);
        if (it == _orderableList.end() || it->order != order) throw std::invalid_argument("Invalid order");
        auto& list = *it->handlers;
        for (auto h = list.begin(); h != list.end(); ++h)
            if (*h == action) {
                list.erase(h);
                return;
            }
    }

    // Handlers work on a copy: their changes do not reach the caller.
    void Invoke(const T& data) {
        T copy = data;
        InvokeRef(copy);
    }

    void InvokeRef(T& data) {
        EventOptions options;
        const uint64_t keys = _keyVersion;
        for (size_t k = 0; k < _orderableList.size(); ++k) {
            std::vector<Action>& list = *_orderableList[k].handlers;
            // By index, re-reading the length, so handlers appended to this list meanwhile are reached.
            for (size_t i = 0; i < list.size(); ++i) {
                const Action handler = list[i];
                handler(data, options);
                if (options.needBreak) return;
            }
            // The walk over the orders cannot go on once the set of orders has changed under it.
            if (_keyVersion != keys)
                throw std::logic_error("OrderableEvent: an order was added during its invocation");
        }
    }

    size_t orderCount() const { return _orderableList.size(); }

private:
    // One entry per order, ascending. Each list lives on its own, so it stays put while a handler adds an
    // order.
    struct Order {
        int32_t order;
        std::unique_ptr<std::vector<Action>> handlers;
    };
    auto LowerBound(int32_t order) {
        return std::lower_bound(_orderableList.begin(), _orderableList.end(), order,
                                [](const Order& o, int32_t key) { return o.order < key; });
    }

    std::vector<Order> _orderableList;
    uint64_t _keyVersion = 0;  // grows whenever an order is added
};

}  // namespace Kestrum::CustomEvent
