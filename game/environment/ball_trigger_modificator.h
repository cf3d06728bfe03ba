#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace Client::Ball {

class Ball1;

// A gate on the track: adds to, subtracts from, divides or multiplies the strength of a ball passing through,
// once per entry or repeatedly from the first entry on.
class BallTriggerModificator final : public engine::Component {
public:
    enum class WorkMethod { Enter = 0, Stay = 1 };
    enum class Method { Plus = 0, Minus = 1, Division = 2, Multiplication = 3 };

    WorkMethod _workMethod = WorkMethod::Enter;
    Method _method = Method::Plus;
    int32_t _value = 1;
    float _stayRepeatRate = 0.1f;
    engine::Ref<engine::TextLabel> _label;

    static void Reflect(engine::FieldList<BallTriggerModificator>& f) {
        f.Add("_workMethod", &BallTriggerModificator::_workMethod)
            .Add("_method", &BallTriggerModificator::_method)
            .Add("_value", &BallTriggerModificator::_value)
            .Add("_stayRepeatRate", &BallTriggerModificator::_stayRepeatRate)
            .Add("_label", &BallTriggerModificator::_label);
    }

    // The label text for an operation ("+{0}", "-{0}", "/{0}", "*{0}"); authoring tools write it into the
    // label, which shows the stored text at run time.
    static std::string LabelText(Method method, int32_t value);
    // The new strength of a ball at `current` of `max` after the operation.
    static int32_t Apply(Method method, int32_t current, int32_t max, int32_t value);

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Update1();
    // Records the act as a "gate" milestone when `recordUnchanged` or the strength changed; true when
    // recorded.
    static bool ApplyBuff(Ball1& ball, Method method, int32_t value, WorkMethod work, bool recordUnchanged);

    engine::Ref<Ball1> _ball;
    bool _stayRecorded = false;  // the staying gate has recorded an act on `_ball`
};

constexpr auto EnumNames(BallTriggerModificator::WorkMethod) {
    using W = BallTriggerModificator::WorkMethod;
    return std::array{std::pair{W::Enter, "Enter"}, std::pair{W::Stay, "Stay"}};
}
constexpr auto EnumNames(BallTriggerModificator::Method) {
    using M = BallTriggerModificator::Method;
    return std::array{std::pair{M::Plus, "Plus"}, std::pair{M::Minus, "Minus"},
                      std::pair{M::Division, "Division"}, std::pair{M::Multiplication, "Multiplication"}};
}

}  // namespace Client::Ball
