/*
 * Turns a content path into the one real file it names. The text is checked before the disk is
 * touched, and the result is checked again once symbolic links are resolved, since a link inside
 * the root can lead out of it. The returned key is taken from the resolved file, so two spellings
 * of one file get the same key.
 */
#include "engine/content/content_path.h"

#include <system_error>

#include "engine/content/content_error.h"

namespace engine {
namespace {

// Compares whole path components, so /data/content2 does not count as inside /data/content. The
// root itself is not inside either.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return false;
    return f != file.end();
}

}  // namespace

ContentFile ResolveContentPath(const std::filesystem::path& root, std::string_view contentPath) {
    std::string quoted = "\"";
    quoted.append(contentPath).push_back('"');
    if (contentPath.empty()) throw ContentError("empty content path");
    if (contentPath.find('\0') != std::string_view::npos)
        throw ContentError("content path " + quoted + " holds a NUL");
    const std::filesystem::path relative(contentPath);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        throw ContentError("content path " + quoted + " must be relative to the content root");
    const std::filesystem::path normal = relative.lexically_normal();
    // Normalising moves any climb out to the front: a/../../b becomes ../b and is refused, a/../b
    // becomes b and passes.
    if (!normal.empty() && *normal.begin() == "..")
        throw ContentError("content path " + quoted + " leaves the content root");
    std::error_code error;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, error);
    if (error)
        throw ContentError("content root '" + root.string() + "' cannot be opened: " + error.message());
    const std::filesystem::path file = std::filesystem::canonical(canonicalRoot / normal, error);
    if (error) throw ContentError("content path " + quoted + " names no file: " + error.message());
    if (!Inside(canonicalRoot, file))
        throw ContentError("content path " + quoted + " leaves the content root (through a symbolic link)");
    if (!std::filesystem::is_regular_file(file, error))
        throw ContentError("content path " + quoted + " is not a file");
    return {file.lexically_relative(canonicalRoot).generic_string(), file};
}

}  // namespace engine
