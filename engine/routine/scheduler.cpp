#include "engine/routine/scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
// Accumulated frame times are not exact; a wait that is due within this margin is due now.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (Entry& e : routines_)
        if (!e.stopped) e.root.destroy();
}

uint64_t Scheduler::Start(Component& owner, Routine routine, uint64_t frame, double time) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    const uint64_t id = nextId_++;
    h.promise().own.leaf = h;
    routines_.push_back(Entry{id, &owner, h, false});
    addedSincePass_ = true;
    // Ended (or failed, or was stopped) within its first step: no handle to give out.
    return Resume(routines_.size() - 1, frame, time) ? id : 0;
}

bool Scheduler::Resume(size_t index, uint64_t frame, double time) {
    // Entries are only erased by Compact, so the index stays valid while the step starts more routines.
    const Entry e = routines_[index];
    RoutineState& s = e.root.promise().own;
    s.wait = RoutineState::Wait::None;
    s.currentFrame = frame;
    s.currentTime = time;
    executing_.push_back(e.id);
    s.leaf.resume();
    executing_.pop_back();
    // A stop requested from inside the step takes effect now that the routine is suspended.
    const bool stoppedInside = routines_[index].stopped;
    if (e.root.done() || stoppedInside) {
        std::exception_ptr error = e.root.done() ? e.root.promise().error : nullptr;
        e.root.destroy();
        routines_[index].stopped = true;
        dirty_ = true;
        if (error && !stoppedInside) onError_(*e.owner, "routine step", error);
        return false;
    }
    return true;
}

void Scheduler::Stop(uint64_t id) {
    for (Entry& e : routines_)
        if (e.id == id && !e.stopped) StopEntry(e);
}

void Scheduler::StopEntry(Entry& e) {
    e.stopped = true;
    dirty_ = true;
    // A routine whose step is on the stack is destroyed by Resume once that step suspends.
    if (std::find(executing_.begin(), executing_.end(), e.id) == executing_.end()) e.root.destroy();
}

void Scheduler::StopAll(const Component& owner) {
    for (Entry& e : routines_)
        if (e.owner == &owner && !e.stopped) StopEntry(e);
}

bool Scheduler::Running(uint64_t id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

size_t Scheduler::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.stopped; });
}

void Scheduler::Schedule(Component& owner, MethodKey key, std::function<void()> call, double due, float rate) {
    calls_.push_back(Call{&owner, key, std::move(call), due, rate, false});
    addedSincePass_ = true;
}

void Scheduler::Cancel(const Component& owner, const MethodKey* key) {
    for (Call& c : calls_)
        if (c.owner == &owner && (!key || c.key == *key)) {
            c.cancelled = true;
            dirty_ = true;
        }
}

bool Scheduler::Pending(const Component& owner, const MethodKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner && c.key == key && !c.cancelled; });
}

void Scheduler::Run(uint64_t frame, double time) {
    // A wait changes only when its routine is resumed here or started, a call's due time only here: after a
    // pass that ran nothing, frames before the earliest wake have nothing to run.
    if (!addedSincePass_ && frame < earliestFrame_ && time + kTimeEpsilon < earliestTime_) return;
    addedSincePass_ = false;
    bool ranAny = false;
    uint64_t nextFrame = ~uint64_t{0};
    double nextTime = std::numeric_limits<double>::infinity();
    running_ = true;
    // Routines and calls started during this pass wait for the next one.
    const size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        Entry& e = routines_[i];
        if (e.stopped) continue;
        const RoutineState& s = e.root.promise().own;
        const bool frameWait = s.wait == RoutineState::Wait::Frame;
        const bool due = frameWait ? frame >= s.wakeFrame : time + kTimeEpsilon >= s.wakeTime;
        if (due) {
            ranAny = true;
            Resume(i, frame, time);
        } else if (frameWait) {
            nextFrame = std::min(nextFrame, s.wakeFrame);
        } else {
            nextTime = std::min(nextTime, s.wakeTime);
        }
    }
    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount; ++i) {
        // The deque keeps it in place while the call schedules more.
        Call& c = calls_[i];
        if (c.cancelled) continue;
        if (time + kTimeEpsilon < c.due) {
            nextTime = std::min(nextTime, c.due);
            continue;
        }
        ranAny = true;
        Component& owner = *c.owner;
        if (c.rate > 0) {
            c.due += c.rate;
        } else {
            c.cancelled = true;
            dirty_ = true;
        }
        try {
            c.call();
        } catch (...) {
            onError_(owner, "delayed call", std::current_exception());
        }
    }
    running_ = false;
    if (dirty_) Compact();
    // What ran waits anew: the next frame passes again.
    earliestFrame_ = ranAny ? 0 : nextFrame;
    earliestTime_ = ranAny ? -std::numeric_limits<double>::infinity() : nextTime;
}

void Scheduler::Compact() {
    std::erase_if(routines_, [](const Entry& e) { return e.stopped; });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    dirty_ = false;
}

}  // namespace engine
