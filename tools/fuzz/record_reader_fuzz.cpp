// Reading a stored record must either succeed or throw RecordError; what was read must be writable again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/record_json.h"
#include "fuzz_types.h"

namespace {

// One member of each kind a stored record may hold here: number, text, enum, vector, list of
// structs and curve, so that one input can reach the reading code of them all.
struct Record {
    int money = 0;
    float share = 0;
    std::string skinName = "PlayerSkinA";
    fuzz::Mode mode = fuzz::Mode::Idle;
    glm::vec3 at{0};
    std::vector<fuzz::Item> items;
    engine::AnimationCurve curve;
    // A member left out of this list is neither read nor written, so a new one needs its Add here
    // to be fuzzed.
    static void Reflect(engine::FieldList<Record>& f) {
        f.Add("money", &Record::money).Add("share", &Record::share).Add("skinName", &Record::skinName);
        f.Add("mode", &Record::mode)
            .Add("at", &Record::at)
            .Add("items", &Record::items)
            .Add("curve", &Record::curve);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // The input has no closing zero byte, so its size must go along with the pointer. Only
        // RecordError is caught below: any other exception leaves the function and counts as a
        // crash.
        const Record record = engine::RecordFromJson<Record>({reinterpret_cast<const char*>(data), size});
        (void)engine::RecordToJson(record);
    } catch (const engine::RecordError&) {
    }
    return 0;
}
