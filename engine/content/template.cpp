#include "engine/content/template.h"

#include "engine/core/reflect.h"

// Registered for its name in messages; templates come from *.template.json files, never from "$type".
KESTRUM_REGISTER(engine::Template, engine::Template, "Template")
