/*
 * Exercises an event that calls its handlers by ascending order number, and within one order as
 * they were added. Handlers append their name to the passed data and to a log, so a test can read
 * off both the sequence and what the caller gets back. Several tests alter the handler list from
 * inside a running handler and fix what happens then. The last one checks which objects share an
 * event when they ask a SharedObject for it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../scene_fixture.h"
#include "framework/links/orderable_event.h"
#include "framework/links/shared_object.h"

namespace {

using Kestrum::CustomEvent::EventOptions;
using Kestrum::CustomEvent::OrderableEvent;
using Event = OrderableEvent<std::string>;

// A named handler that appends its name to the data and the run log, then does its extra work.
struct Handler {
    std::string name;
    std::vector<std::string>* log;
    // Optional work done after logging, such as breaking off or changing the event; an empty
    // function is skipped.
    std::function<void(EventOptions&)> extra = nullptr;
    void operator()(std::string& data, EventOptions& options) {
        data += name;
        log->push_back(name);
        if (extra) extra(options);
    }
    // Bound to this object, so two calls on the same handler give actions that compare equal. Del
    // depends on that, and the handler must stay in place while the event can call it.
    Event::Action action() { return Event::Action::Bind(*this); }
};

class OrderableEventTest : public ::testing::Test {
protected:
    Handler& Make(const std::string& name) { return handlers.emplace_back(Handler{name, &log}); }
    std::deque<Handler> handlers;  // stable addresses: handlers are identified by their object
    std::vector<std::string> log;
    Event event;
};

// Order -5 comes before 10, and A before C because it was added first, which gives B, A, C.
TEST_F(OrderableEventTest, LowerOrdersRunFirstThenOrderOfAddition) {
    event.Add(Make("A").action(), 10);
    event.Add(Make("B").action(), -5);
    event.Add(Make("C").action(), 10);
    std::string data;
    event.InvokeRef(data);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(data, "BAC");
}

// The break ends the whole invocation: C in the same order and D in the next one are both left
// out.
TEST_F(OrderableEventTest, NeedBreakStopsEveryLaterHandler) {
    event.Add(Make("A").action(), 0);
    Handler& breaker = Make("B");
    breaker.extra = [](EventOptions& o) { o.needBreak = true; };
    event.Add(breaker.action(), 0);
    event.Add(Make("C").action(), 0);
    event.Add(Make("D").action(), 1);
    event.Invoke("");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    // Each invocation starts with needBreak false again.
    log.clear();
    event.Invoke("");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(OrderableEventTest, AddedDuringInvocationRunsOnlyBehindTheCurrentPosition) {
    Handler& late = Make("late");
    Handler& tooLate = Make("tooLate");
    Handler& adder = Make("adder");
    adder.extra = [&](EventOptions&) {
        // On the first run the log holds "first" and "adder", size 2, so the handlers are added.
        // On a later run it would be longer, and nothing would be added twice.
        if (log.size() > 2) return;
        // Order 5 is the one being run, and late lands behind adder, so it still gets its turn.
        // Order 1 is already finished, so tooLate does not run in this invocation.
        event.Add(late.action(), 5);
        event.Add(tooLate.action(), 1);
    };
    event.Add(Make("first").action(), 1);
    event.Add(adder.action(), 5);
    event.Invoke("");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "adder", "late"}));
}

// The invocation goes on by index. B runs at index 1 and removes A, which moves B, C and D to 0, 1
// and 2; the next index is 2, so D runs and C is passed over.
TEST_F(OrderableEventTest, RemovingAtOrBeforeThePositionSkipsTheNextHandler) {
    Handler& a = Make("A");
    Handler& b = Make("B");
    b.extra = [&](EventOptions&) { event.Del(a.action(), 0); };
    event.Add(a.action(), 0);
    event.Add(b.action(), 0);
    event.Add(Make("C").action(), 0);
    event.Add(Make("D").action(), 0);
    event.Invoke("");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "D"}));
}

// Adding to an order that exists is allowed while running, but 7 is a new one. The adder itself
// still finishes; the error comes when the invocation moves on to the next order, so "next" never
// runs.
TEST_F(OrderableEventTest, AddingANewOrderDuringInvocationFailsWhenMovingOn) {
    Handler& adder = Make("adder");
    adder.extra = [&](EventOptions&) { event.Add(Make("new").action(), 7); };
    event.Add(adder.action(), 0);
    event.Add(Make("next").action(), 9);
    EXPECT_THROW(event.Invoke(""), std::logic_error);
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
}

TEST_F(OrderableEventTest, DelRules) {
    Handler& a = Make("A");
    try {
        event.Del(a.action(), 3);
        ADD_FAILURE() << "an order never used must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid order");
    }

    event.Add(a.action(), 3);
    event.Add(a.action(), 3);
    event.Invoke("");
    EXPECT_EQ(log.size(), 2u);  // added twice, runs twice

    event.Del(Make("stranger").action(), 3);  // not in the list: ignored
    // Each call takes out one registration, so a handler added twice needs two.
    event.Del(a.action(), 3);
    event.Del(a.action(), 3);
    log.clear();
    event.Invoke("");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.orderCount(), 1u);  // the emptied order stays a key
    EXPECT_NO_THROW(event.Del(a.action(), 3));
}

// Invoke leaves the caller's "d" alone, while InvokeRef lets X append to it and gives "dX".
TEST_F(OrderableEventTest, InvokeWorksOnACopyInvokeRefOnTheCallersVariable) {
    event.Add(Make("X").action(), 0);
    std::string data = "d";
    event.Invoke(data);
    EXPECT_EQ(data, "d");
    event.InvokeRef(data);
    EXPECT_EQ(data, "dX");
}

// The break set by inner ends only the invocation of other; the outer event goes on to "after".
TEST_F(OrderableEventTest, NestedInvocationsHaveTheirOwnOptions) {
    Handler& outer = Make("outer");
    Handler& inner = Make("inner");
    inner.extra = [](EventOptions& o) { o.needBreak = true; };
    OrderableEvent<std::string> other;
    other.Add(inner.action(), 0);
    outer.extra = [&](EventOptions&) { other.Invoke(""); };
    event.Add(outer.action(), 0);
    event.Add(Make("after").action(), 1);
    event.Invoke("");
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "after"}));
}

// An exception leaves the invocation at once, so the remaining handlers are not called.
TEST_F(OrderableEventTest, AHandlerErrorReachesTheCaller) {
    Handler& thrower = Make("thrower");
    thrower.extra = [](EventOptions&) { throw std::runtime_error("handler failed"); };
    event.Add(thrower.action(), 0);
    event.Add(Make("after").action(), 0);
    EXPECT_THROW(event.Invoke(""), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"thrower"}));
}

struct Counter {
    int hits = 0;
    void OnHit(int& data, EventOptions&) { hits += data; }
};

// Both actions use the same member function and differ only in their target. Removing the one for
// one must leave two registered, which then receives the 4.
TEST_F(OrderableEventTest, MemberHandlersCompareByTargetAndFunction) {
    OrderableEvent<int> ints;
    Counter one, two;
    ints.Add(OrderableEvent<int>::Action::Member<&Counter::OnHit>(one), 0);
    ints.Add(OrderableEvent<int>::Action::Member<&Counter::OnHit>(two), 0);
    ints.Del(OrderableEvent<int>::Action::Member<&Counter::OnHit>(one), 0);
    ints.Invoke(4);
    EXPECT_EQ(one.hits, 0);
    EXPECT_EQ(two.hits, 4);
}

class EventCacheTest : public test::SceneFixture {};

// An internal event is told apart by the object and by the data type, an external one is the same
// for all objects in an engine. The two kinds stay separate even for the same type.
TEST_F(EventCacheTest, InternalEventsPerObjectExternalEventsPerEngine) {
    auto& a = Create("A").AddComponent<SharedObject>();
    auto& b = Create("B").AddComponent<SharedObject>();
    Start();  // external events belong to the engine the objects run in
    EXPECT_EQ(&a.GetInternalEvent<int>(), &a.GetInternalEvent<int>());
    EXPECT_NE(&a.GetInternalEvent<int>(), &b.GetInternalEvent<int>());
    // Events of different data types are unrelated classes, so their addresses can only be
    // compared as void pointers.
    EXPECT_NE(static_cast<void*>(&a.GetInternalEvent<int>()),
              static_cast<void*>(&a.GetInternalEvent<float>()));
    EXPECT_EQ(&a.GetExternalEvent<int>(), &b.GetExternalEvent<int>());
    EXPECT_NE(&a.GetExternalEvent<int>(), &a.GetInternalEvent<int>());
}

}  // namespace
