#include "engine/settings/user_data.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserDataDirectory() {
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "kestrum";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "kestrum";
}

}  // namespace engine
