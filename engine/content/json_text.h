#pragma once
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace engine {

// "at line L, column C: why" for a syntax error in `text`.
std::string DescribeParseError(const Json::parse_error& error, std::string_view text);
// Parses JSON text; a syntax error throws ContentError "<origin>: malformed JSON at line L, column C: why".
Json ParseJsonText(std::string_view text, const std::string& origin);
// Reads a whole file as text; throws ContentError naming `origin` when it cannot be read.
std::string ReadTextFile(const std::string& file, const std::string& origin);

}  // namespace engine
