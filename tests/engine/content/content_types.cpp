/*
 * Registers the test types under their content names and builds the fixture path from the source
 * directory.
 */
#include "content_types.h"

KESTRUM_REGISTER(test::Skin, engine::DataAsset, "TestSkin")
KESTRUM_REGISTER(test::Marker, engine::Component, "TestMarker")
KESTRUM_REGISTER(test::Spin, engine::Component, "TestSpin")
KESTRUM_REGISTER(test::Plain, test::Plain, "TestPlain")

std::string test::FixtureRoot() {
    return std::string(KESTRUM_SOURCE_DIR) + "/tests/engine/content/fixtures/content";
}
