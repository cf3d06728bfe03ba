// Invoking an ordered event against boost::signals2 with ordered groups doing the same work, and counting
// heap allocations per invocation (every allocator).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <deque>

#include "bench/support/allocation_counter.h"
#include "framework/links/orderable_event.h"

namespace {

using Kestrum::CustomEvent::EventOptions;
using Kestrum::CustomEvent::OrderableEvent;

// Gives both event types the same handlers, each adding its own index to an int passed by
// reference, and times one invocation with 1, 10 and 100 of them. Handler i gets order i % 4, so
// ten handlers split 3, 3, 2, 2.
constexpr int kOrders = 4;  // handlers spread over a few orders, as subscribers would

struct Adder {
    int amount;
    void operator()(int& data, EventOptions&) const { data += amount; }
};

// The caller must take before after attaching its handlers, or the setup would count as invocation
// cost. kAvgIterations divides the difference by the iteration count.
void ReportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs/invoke"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                         benchmark::Counter::kAvgIterations);
}

void BM_OrderableEventInvoke(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    // A deque keeps earlier elements in place as it grows, so a reference bound to an Adder stays
    // valid, which a reallocating vector would break. It is declared before the event and so
    // outlives it.
    std::deque<Adder> adders;
    OrderableEvent<int> event;
    for (int i = 0; i < handlers; ++i)
        event.Add(OrderableEvent<int>::Action::Bind(adders.emplace_back(Adder{i})), i % kOrders);
    int data = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        event.InvokeRef(data);
        benchmark::DoNotOptimize(data);
    }
    ReportAllocations(state, before);
}

void BM_Signals2Invoke(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    // The last template argument makes the groups plain ints, called in ascending order.
    boost::signals2::signal<void(int&), boost::signals2::optional_last_value<void>, int> signal;
    for (int i = 0; i < handlers; ++i) signal.connect(i % kOrders, [i](int& data) { data += i; });
    int data = 0;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        signal(data);
        benchmark::DoNotOptimize(data);
    }
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_OrderableEventInvoke)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signals2Invoke)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_MAIN();
