#pragma once
#include "engine/core/object.h"

namespace Client {

// Present as an engine service when the program runs with --debug: only then can the debug window open.
class DebugMode final : public engine::Polymorphic {};

}  // namespace Client
