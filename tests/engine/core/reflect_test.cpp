#include <gtest/gtest.h>

#include "engine/core/component.h"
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
    [[noreturn]] void Fail(const std::string& message) override {
        std::string place;
        for (const auto& p : places()) place += "/" + p;
        throw std::runtime_error(place + ": " + message);
    }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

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
    EXPECT_EQ(engine::Codec<Tuning>::Write(t, save).dump(), R"({"speed":2.5,"count":7,"points":[[0.0,1.0,0.0]]})");
}

enum class Mood { Calm, Cross };
constexpr auto EnumNames(Mood) { return std::array{std::pair{Mood::Calm, "Calm"}, std::pair{Mood::Cross, "Cross"}}; }

// Fields of every kind, in a base and a derived type, with members the copy must leave alone between them.
struct CopyBase : engine::Component {
    int level = 0;
    float weight = 0;
    std::string title;
    static void Reflect(engine::FieldList<CopyBase>& f) {
        f.Add("level", &CopyBase::level).Add("title", &CopyBase::title).Add("weight", &CopyBase::weight);
    }
};

struct CopyMix final : CopyBase {
    bool on = false;
    int unlisted = 0;  // not a field: a copy keeps it as made
    float speed = 0;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    std::optional<float> limit;
    std::vector<float> steps;
    Tuning tuning;
    engine::Ref<engine::Object> link;
    short unlistedToo = 0;
    double last = 0;
    static void Reflect(engine::FieldList<CopyMix>& f) {
        f.Add("on", &CopyMix::on).Add("speed", &CopyMix::speed).Add("mood", &CopyMix::mood);
        f.Add("offset", &CopyMix::offset).Add("turn", &CopyMix::turn).Add("tint", &CopyMix::tint);
        f.Add("limit", &CopyMix::limit).Add("steps", &CopyMix::steps).Add("tuning", &CopyMix::tuning);
        f.Add("link", &CopyMix::link).Add("last", &CopyMix::last);
    }
};

struct SwapContext final : engine::CopyContext {
    engine::Object* from = nullptr;
    engine::Object* to = nullptr;
    engine::Object* Remap(engine::Object* original) override { return original == from ? to : original; }
};

struct RefsByType final : engine::SaveContext {
    engine::Json ReferenceTo(const engine::Object& target) override { return target.slotIndex(); }
};

TEST(Reflect, CopiedFieldsMatchAFieldByFieldCopyAndLeaveOtherMembersAlone) {
    const engine::TypeInfo& type = engine::TypeRegistry::Of<CopyMix>();
    CopyMix source;
    source.level = 7, source.weight = 2.5f, source.title = "a title long enough to need its own memory";
    source.on = true, source.unlisted = 99, source.speed = -3, source.mood = Mood::Cross;
    source.offset = {1, 2, 3}, source.turn = glm::quat(0, 1, 0, 0), source.tint = {0.5f, 0.25f, 0, 1};
    source.limit = 4, source.steps = {1, 2}, source.tuning = {9, 8, {{1, 1, 1}}}, source.last = 1e-9;
    source.unlistedToo = 5;
    CopyMix target;
    source.link = &source;
    SwapContext ctx;
    ctx.from = &source;
    ctx.to = &target;

    CopyMix copied, oneByOne;
    copied.unlisted = oneByOne.unlisted = -1;
    copied.unlistedToo = oneByOne.unlistedToo = -2;
    engine::CopyObjectFields(type, copied, source, ctx);
    for (const auto& [field, owner] : type.allFields())
        field->Copy(owner->upcast(&oneByOne), owner->upcast(&source), ctx);

    RefsByType save;
    engine::Json copiedFields = engine::WriteObjectFields(type, copied, save);
    EXPECT_EQ(copiedFields, engine::WriteObjectFields(type, oneByOne, save));
    engine::Json sourceFields = engine::WriteObjectFields(type, source, save);
    copiedFields.erase("link");
    sourceFields.erase("link");
    EXPECT_EQ(copiedFields, sourceFields) << "every field copied";
    EXPECT_EQ(copied.link.get(), &target) << "the reference remapped";
    EXPECT_EQ(copied.unlisted, -1);
    EXPECT_EQ(copied.unlistedToo, -2);
}

}  // namespace

KESTRUM_REGISTER(CopyBase, engine::Component, "Test.CopyBase")
KESTRUM_REGISTER(CopyMix, CopyBase, "Test.CopyMix")
