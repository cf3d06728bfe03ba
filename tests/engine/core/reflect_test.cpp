/*
 * Reads JSON into a struct through its reflected field list and writes it back, checking values,
 * error texts and field order. ThrowingContext turns a reported failure into an exception and
 * ReadError turns that into a string, so a table of bad inputs can be compared with the expected
 * messages.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"

namespace {

struct Tuning {
    float speed = 1;
    int count = 0;
    std::vector<glm::vec3> points;
    static void Reflect(engine::FieldList<Tuning>& f) {
        f.Add("speed", &Tuning::speed).Add("count", &Tuning::count).Add("points", &Tuning::points);
    }
};

struct ThrowingContext final : engine::LoadContext {
    // Never returns, so reading ends at the first bad value. Places are joined in order: "points"
    // and "0" give "/points/0: ".
    [[noreturn]] void Fail(const std::string& message) override {
        std::string place;
        for (const auto& p : places()) place += "/" + p;
        throw std::runtime_error(place + ": " + message);
    }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

// Gives an empty string when reading succeeds, so a bad input that gets accepted fails the
// comparison.
std::string ReadError(const char* json) {
    Tuning t;
    ThrowingContext ctx;
    try {
        engine::Codec<Tuning>::Read(t, engine::Json::parse(json), ctx);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(Reflect, FieldsReadByNameAndBadValuesNameTheirPlace) {
    Tuning t;
    ThrowingContext ctx;
    engine::Codec<Tuning>::Read(t, engine::Json::parse(R"({"count": 3, "points": [[1, 2, 3]]})"), ctx);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.speed, 1) << "absent fields keep their defaults";
    ASSERT_EQ(t.points.size(), 1u);
    EXPECT_EQ(t.points[0], glm::vec3(1, 2, 3));

    // 1e300 exceeds the largest float and 4000000000 the 32-bit int limit of 2147483647: valid
    // JSON numbers that the fields cannot hold.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"speed": "fast"})", "/speed: expected a number"},
        {R"({"speed": 1e300})", "/speed: number out of range: 1e+300"},
        {R"({"count": 1.5})", "/count: expected a whole number"},
        {R"({"count": 4000000000})", "/count: number out of range: 4000000000"},
        {R"({"points": [[1, 2]]})", "/points/0: expected an array of 3 numbers"},
        {R"({"sped": 2})", "/sped: unknown field \"sped\""},
    };
    for (const auto& [json, message] : cases) EXPECT_EQ(ReadError(json), message) << json;
}

TEST(Reflect, WrittenFieldsKeepDeclarationOrder) {
    Tuning t{2.5f, 7, {{0, 1, 0}}};
    struct NoRefs final : engine::SaveContext {
        engine::Json ReferenceTo(const engine::Object&) override { return nullptr; }
    } save;
    // Sorted by name, count would come first; the expected text starts with speed, as Reflect adds
    // it.
    EXPECT_EQ(engine::Codec<Tuning>::Write(t, save).dump(), R"({"speed":2.5,"count":7,"points":[[0.0,1.0,0.0]]})");
}

}  // namespace
