#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Component;

// Identifies a member function, so a pending delayed call can be cancelled by naming its method.
struct MethodKey {
    template <class M>
    explicit MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(bytes));
        std::memcpy(bytes, &method, sizeof(M));
    }
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
};

// Runs the engine's started routines and delayed calls. Failures go to `onError` with the owning component.
class Scheduler {
public:
    using ErrorHandler = std::function<void(Component&, const char* step, std::exception_ptr)>;
    explicit Scheduler(ErrorHandler onError) : onError_(std::move(onError)) {}
    ~Scheduler();

    // Runs the routine's first step now; returns 0 when it already ended within it.
    uint64_t Start(Component& owner, Routine routine, uint64_t frame, double time);
    void Stop(uint64_t id);
    void StopAll(const Component& owner);
    bool Running(uint64_t id) const;
    size_t routineCount() const;

    void Schedule(Component& owner, MethodKey key, std::function<void()> call, double due, float rate);
    void Cancel(const Component& owner, const MethodKey* key);  // every method of the owner when key is null
    // Stops the routines and cancels the delayed calls of every owner that `leaving` picks, in one pass: a
    // scene going away does not search the lists once per component.
    template <class Picks>
    void DropOwners(Picks leaving) {
        for (Entry& e : routines_)
            if (!e.stopped && leaving(*e.owner)) StopEntry(e);
        for (Call& c : calls_)
            if (!c.cancelled && leaving(*c.owner)) {
                c.cancelled = true;
                dirty_ = true;
            }
        // Loads between frames (a scene built from a callback, a test) would otherwise pile up dead entries.
        if (dirty_ && !running_ && executing_.empty()) Compact();
    }
    bool Pending(const Component& owner, const MethodKey& key) const;

    // Resumes the routines whose wait is over, then makes the delayed calls that are due.
    void Run(uint64_t frame, double time);

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        bool stopped;
    };
    struct Call {
        Component* owner;
        MethodKey key;
        std::function<void()> call;
        double due;
        float rate;
        bool cancelled;
    };
    // Resumes one entry's innermost routine; returns false once the routine has ended.
    bool Resume(size_t index, uint64_t frame, double time);
    void StopEntry(Entry& e);
    void Compact();

    ErrorHandler onError_;
    std::vector<Entry> routines_;
    std::deque<Call> calls_;  // a deque, so a call can schedule more without moving the one running
    uint64_t nextId_ = 1;
    std::vector<uint64_t> executing_;  // routines whose step is on the stack; they cannot be destroyed mid-step
    bool dirty_ = false;
    bool running_ = false;  // inside Run, whose passes go by index
    // After a pass that ran nothing: the earliest wake of the waiting routines and delayed calls. Until then,
    // or until one is started or scheduled, a frame has nothing to run and skips the passes. After a pass
    // that ran something they are 0 and minus infinity, so the next frame walks again.
    uint64_t earliestFrame_ = 0;
    double earliestTime_ = 0;
    bool addedSincePass_ = false;
};

}  // namespace engine
