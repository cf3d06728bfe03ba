/*
 * Opens the first SDL haptic device that can rumble and wraps it in an object that owns both the
 * handle and one reference to SDL's haptic subsystem.
 */
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/haptics/haptics.h"

namespace engine {
namespace {

class SdlHapticDevice final : public HapticDevice {
public:
    explicit SdlHapticDevice(SDL_Haptic* haptic) : haptic_(haptic) {}
    ~SdlHapticDevice() override {
        SDL_HapticClose(haptic_);
        // Balances the SDL_InitSubSystem in OpenHapticDevice, and comes last because the handle
        // must be closed while the subsystem is still up.
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    // A copy would close the same handle twice.
    SdlHapticDevice(const SdlHapticDevice&) = delete;
    SdlHapticDevice& operator=(const SdlHapticDevice&) = delete;

    void Rumble(float strength, uint32_t milliseconds) override {
        if (SDL_HapticRumblePlay(haptic_, strength, milliseconds) < 0)
            log::Info("vibration failed: {}", SDL_GetError());
    }

private:
    SDL_Haptic* haptic_;
};

}  // namespace

std::unique_ptr<HapticDevice> OpenHapticDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) < 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            return std::make_unique<SdlHapticDevice>(haptic);
        // Opened but unable to rumble, so it is closed before the next one is tried.
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

}  // namespace engine
