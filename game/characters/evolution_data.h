#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace Client::Characters {

// Evolution levels as the number of score points each one spans; held by name in the character's injector.
class EvolutionData final : public engine::Polymorphic {
public:
    std::vector<int32_t> _list;
    float _stepScale = 0.3f;

    float stepScale() const { return _stepScale; }
    // The first level whose prefix sum reaches `scores`, the last level past the end, -1 for an empty list.
    int32_t GetLevelIndex(int32_t scores) const;
    // The body or putter scale of a level index.
    float ScaleOf(int32_t levelIndex) const { return 1 + _stepScale * static_cast<float>(levelIndex); }
    // Warns, naming `owner`, when an entry is negative; the arithmetic stays as it is.
    void WarnNegativeEntries(const char* name, const char* owner) const;

    static void Reflect(engine::FieldList<EvolutionData>& f) {
        f.Add("_list", &EvolutionData::_list).Add("_stepScale", &EvolutionData::_stepScale);
    }
};

}  // namespace Client::Characters
