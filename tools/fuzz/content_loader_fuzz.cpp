// Feeds one input as a scene, a template and a data asset at once, so they can also refer to one another.
// Loading must either succeed or throw ContentError; anything else is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "fuzz_types.h"

KESTRUM_REGISTER(fuzz::Asset, engine::DataAsset, "Asset")
KESTRUM_REGISTER(fuzz::Part, engine::Component, "Part")

namespace {

std::filesystem::path root;

void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetQuiet(true);
    root = std::filesystem::temp_directory_path() / ("kestrum-fuzz-" + std::to_string(getpid()));
    for (const char* dir : {"scenes", "templates", "assets"}) std::filesystem::create_directories(root / dir);
    std::atexit([] { std::filesystem::remove_all(root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Write(root / "scenes" / "Fuzz.scene.json", data, size);
    Write(root / "templates" / "Fuzz.template.json", data, size);
    Write(root / "assets" / "Fuzz.asset.json", data, size);
    engine::ContentDatabase db(root);
    try {
        db.BuildScene("Fuzz");
    } catch (const engine::ContentError&) {
    }
    try {
        db.LoadTemplate("templates/Fuzz.template.json");
    } catch (const engine::ContentError&) {
    }
    try {
        db.LoadAsset("assets/Fuzz.asset.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
