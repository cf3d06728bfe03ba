#pragma once
#include <filesystem>
#include <ostream>
#include <string>

namespace app {

// The name of the first scene, from the content folder's game.json; throws std::runtime_error saying what is
// wrong with that file.
std::string ReadFirstScene(const std::filesystem::path& contentRoot);

// Loads every scene, template and data asset below `root` (and checks game.json when there is one), writing one
// line to `out` for each file that fails: the file, the place in it as a JSON pointer, and what is wrong.
// Returns the exit code: 0 when everything loads, 1 otherwise.
int CheckContent(const std::filesystem::path& root, std::ostream& out);

}  // namespace app
