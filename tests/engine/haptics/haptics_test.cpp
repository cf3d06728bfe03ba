/*
 * Sends pulses to a fake device and checks both what it felt and what the report counted.
 * Switching haptics off silences the device and the count alike, while a missing device leaves the
 * counting untouched.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/haptics/haptics.h"

namespace {

class RecordingDevice final : public engine::HapticDevice {
public:
    explicit RecordingDevice(std::vector<std::pair<float, uint32_t>>& rumbles) : rumbles_(rumbles) {}
    void Rumble(float strength, uint32_t milliseconds) override { rumbles_.emplace_back(strength, milliseconds); }

private:
    // Refers to the test's own list, since the device itself is given away to Haptics; the list
    // must outlive it.
    std::vector<std::pair<float, uint32_t>>& rumbles_;
};

TEST(Haptics, PulsesAreCountedByNameAndFeltOnADeviceWhileOn) {
    std::vector<std::pair<float, uint32_t>> rumbles;
    engine::Haptics haptics(std::make_unique<RecordingDevice>(rumbles));
    haptics.Pulse("strike", 0.8f, 0.04f);
    haptics.Pulse("strike", 3, 0.04f);  // strength beyond full is full
    haptics.SetEnabled(false);
    haptics.Pulse("win", 1, 0.2f);
    haptics.SetEnabled(true);
    haptics.Pulse("pickup", 0.3f, 0.02f);
    // Seconds reach the device as whole milliseconds, 0.04 s as 40, and the pulse sent while off
    // is absent.
    EXPECT_EQ(rumbles, (std::vector<std::pair<float, uint32_t>>{{0.8f, 40}, {1.f, 40}, {0.3f, 20}}));
    EXPECT_EQ(haptics.ReportJson(), (engine::Json{{"pickup", 1}, {"strike", 2}}));
}

TEST(Haptics, WithoutADeviceThePulsesAreStillCounted) {
    engine::Haptics haptics;
    EXPECT_FALSE(haptics.hasDevice());
    haptics.Pulse("win", 1, 0.2f);
    EXPECT_EQ(haptics.ReportJson(), (engine::Json{{"win", 1}}));
}

}  // namespace
