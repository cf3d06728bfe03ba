// Invoking an ordered event against boost::signals2 with ordered groups doing the same work, and counting
// heap allocations per invocation through a replaced global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <deque>
#include <new>

#include "framework/links/orderable_event.h"

namespace {
std::atomic<long> allocations{0};
}

// Every allocation goes through malloc here, so the matching deletes free it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Kestrum::CustomEvent::EventOptions;
using Kestrum::CustomEvent::OrderableEvent;

constexpr int kOrders = 4;  // handlers spread over a few orders, as subscribers would

struct Adder {
    int amount;
    void operator()(int& data, EventOptions&) const { data += amount; }
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/invoke"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                         benchmark::Counter::kAvgIterations);
}

void BM_OrderableEventInvoke(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    std::deque<Adder> adders;
    OrderableEvent<int> event;
    for (int i = 0; i < handlers; ++i)
        event.Add(OrderableEvent<int>::Action::Bind(adders.emplace_back(Adder{i})), i % kOrders);
    int data = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        event.InvokeRef(data);
        benchmark::DoNotOptimize(data);
    }
    ReportAllocations(state, before);
}

void BM_Signals2Invoke(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    boost::signals2::signal<void(int&), boost::signals2::optional_last_value<void>, int> signal;
    for (int i = 0; i < handlers; ++i) signal.connect(i % kOrders, [i](int& data) { data += i; });
    int data = 0;
    const long before = allocations.load();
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
