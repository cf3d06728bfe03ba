#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace engine {

// JSON text that cannot be read; the message says where and why, without naming the file.
class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses JSON text, refusing a key given twice in one object. Every error throws JsonTextError:
//   "malformed JSON at line L, column C: why"
//   "<pointer>: number out of range: 1e999 (line L, column C)"
//   "<pointer>: the key \"k\" is given twice"
Json ParseJson(std::string_view text);
// ParseJson, its errors as ContentError "<origin>: <message>".
Json ParseJsonText(std::string_view text, const std::string& origin);

// The largest content file read: anything bigger is refused before it is read.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;
// Reads a whole file as text; throws ContentError naming `origin` when it cannot be read or is larger than
// `limit` bytes.
std::string ReadTextFile(const std::string& file, const std::string& origin,
                         std::uintmax_t limit = kMaxContentFileBytes);

}  // namespace engine
