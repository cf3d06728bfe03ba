#pragma once
// Stepped routines as C++20 coroutines. A Routine does nothing until started on a component; then its first
// step runs at once. Inside, `co_await NextFrame{}` waits one frame, `co_await WaitSeconds{s}` waits seconds of
// game time, and `co_await Inner()` starts an inner routine (its first step runs now) and goes on when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

// Bookkeeping of one started routine, shared by it and every inner routine it waits for.
struct RoutineState {
    enum class Wait { None, Frame, Seconds };
    Wait wait = Wait::None;
    uint64_t wakeFrame = 0;
    double wakeTime = 0;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended at its wait
    uint64_t currentFrame = 0;     // set by the scheduler before each resume
    double currentTime = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        RoutineState own;
        RoutineState* state = &own;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another routine.
    struct InnerAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner; }
        bool await_suspend(Handle outer) {
            promise_type& p = inner.promise();
            p.state = outer.promise().state;
            p.state->leaf = inner;
            inner.resume();  // the inner routine's first step runs now
            if (inner.done()) {
                p.state->leaf = outer;
                return false;  // finished within its first step: go straight on
            }
            p.continuation = outer;  // resumed by the inner routine's final step
            return true;
        }
        void await_resume() {
            if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
        }
    };
    InnerAwaiter operator co_await() & { return InnerAwaiter{handle_}; }
    InnerAwaiter operator co_await() && { return InnerAwaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = *h.promise().state;
        s.wait = RoutineState::Wait::Frame;
        s.wakeFrame = s.currentFrame + 1;
        s.leaf = h;
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = *h.promise().state;
        s.wait = RoutineState::Wait::Seconds;
        s.wakeTime = s.currentTime + seconds;
        s.leaf = h;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
