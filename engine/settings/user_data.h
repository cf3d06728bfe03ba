#pragma once
#include <filesystem>

namespace engine {

// Where the program keeps the player's files: $XDG_DATA_HOME/kestrum, else ~/.local/share/kestrum.
std::filesystem::path UserDataDirectory();

}  // namespace engine
