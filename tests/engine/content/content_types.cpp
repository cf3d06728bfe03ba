#include "content_types.h"

#include <cstdlib>

KESTRUM_REGISTER(test::Skin, engine::DataAsset, "TestSkin")
KESTRUM_REGISTER(test::Marker, engine::Component, "TestMarker")
KESTRUM_REGISTER(test::Spin, engine::Component, "TestSpin")
KESTRUM_REGISTER(test::Plain, test::Plain, "TestPlain")

std::string test::FixtureRoot() {
    const char* source = std::getenv("KESTRUM_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/engine/content/fixtures/content";
}
