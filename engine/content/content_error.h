#pragma once
#include <stdexcept>

namespace engine {

// A content file that cannot be loaded; the message names the file, the place in it and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
