#include "game/services/settings_access.h"

#include <stdexcept>

namespace Client {
namespace {
engine::SettingsStore* current = nullptr;
}

engine::SettingsStore& Settings() {
    if (!current)
        throw std::logic_error(
            "no settings store: an InitService must be enabled before assets load or save");
    return *current;
}

void SetSettings(engine::SettingsStore* store) {
    current = store;
}

}  // namespace Client
