#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A file named by a content path, checked to lie inside the content root.
struct ContentFile {
    std::string contentPath;  // normalised, relative to the root, '/' separated: the key assets are shared by
    std::filesystem::path file;  // absolute, symlinks resolved
};

// Resolves `contentPath` (relative, '/' separated) below `root`. Throws ContentError when it is absolute,
// leaves the root (through ".." or a symlink) or names no file.
ContentFile ResolveContentPath(const std::filesystem::path& root, std::string_view contentPath);

}  // namespace engine
