#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace Client::Ball {

// The ball's strength: a current value that every operation but construction keeps within [0, max].
class Health final : public engine::Polymorphic {
public:
    Health() = default;
    explicit Health(int32_t start) : _current(start), _max(start) {}
    // Taken as given, without clamping.
    Health(int32_t current, int32_t max) : _current(current), _max(max) {}

    int32_t max() const { return _max; }
    int32_t current() const { return _current; }
    bool isZero() const { return _current == 0; }
    bool isMax() const { return _current == _max; }
    // current / max; 0 for a bound of 0, which has no meaningful fraction.
    float normalized() const;

    // Returns the part actually taken; an amount of 0 or less takes nothing.
    int32_t Take(int32_t amount);
    void Heal(int32_t amount);
    // `cur` is clamped to the new bound before the bound is set.
    void Reset(int32_t cur, int32_t max);

    static void Reflect(engine::FieldList<Health>& f) {
        f.Add("_current", &Health::_current).Add("_max", &Health::_max);
    }

private:
    int32_t _current = 0;
    int32_t _max = 0;
};

}  // namespace Client::Ball
