#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

// A device that can rumble: a phone's vibrator, a game pad's motors.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // `strength` 0..1 for `milliseconds`.
    virtual void Rumble(float strength, uint32_t milliseconds) = 0;
};

// The first haptic device SDL finds that can rumble, or nullptr when there is none.
std::unique_ptr<HapticDevice> OpenHapticDevice();

// Named vibration pulses. Each pulse is counted by name while vibration is on, with or without a device,
// so a headless run accounts for what a phone would have felt.
class Haptics final : public Polymorphic {
public:
    explicit Haptics(std::unique_ptr<HapticDevice> device = nullptr) : device_(std::move(device)) {}

    void Pulse(std::string_view name, float strength, float seconds);
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    bool hasDevice() const { return device_ != nullptr; }

    // {"name": pulses, ...} for the run report.
    Json ReportJson() const;

private:
    std::unique_ptr<HapticDevice> device_;
    std::map<std::string, uint64_t, std::less<>> counts_;
    bool enabled_ = true;
};

}  // namespace engine
