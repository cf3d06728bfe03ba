/*
 * Checks that plain structs turn into compact JSON and back, led by the field list each struct
 * gives in Reflect. Writing is compared with exact strings, reading field by field, and bad input
 * through a table of texts with the full message each must give. Changing a field's order, a
 * default or the wording of an error therefore breaks a test here.
 */
#include <gtest/gtest.h>

#include "engine/content/animation_curve.h"
#include "engine/content/record_json.h"

namespace {

struct PlayerRecord {
    std::string skinName = "PlayerSkinA";
    static void Reflect(engine::FieldList<PlayerRecord>& f) { f.Add("skinName", &PlayerRecord::skinName); }
};

enum class Mode { Idle, Run };
// The parameter has no name because only its type matters: it picks the overload for this enum.
// The order of the pairs is also the order in the error text, "expected one of Idle, Run".
constexpr auto EnumNames(Mode) {
    return std::array{std::pair{Mode::Idle, "Idle"}, std::pair{Mode::Run, "Run"}};
}

struct Slot {
    int index = 0;
    bool open = false;
    static void Reflect(engine::FieldList<Slot>& f) { f.Add("index", &Slot::index).Add("open", &Slot::open); }
};

// Declared out of alphabetical order, to see that declaration order is kept.
struct SaveRecord {
    int zeta = 1;
    float alpha = 0.5f;
    Mode mode = Mode::Idle;
    std::vector<Slot> slots;
    std::string name;
    static void Reflect(engine::FieldList<SaveRecord>& f) {
        f.Add("zeta", &SaveRecord::zeta).Add("alpha", &SaveRecord::alpha).Add("mode", &SaveRecord::mode);
        f.Add("slots", &SaveRecord::slots).Add("name", &SaveRecord::name);
    }
};

TEST(RecordJson, WritesCompactJsonOfTheFieldsInDeclarationOrder) {
    EXPECT_EQ(engine::RecordToJson(PlayerRecord{}), R"({"skinName":"PlayerSkinA"})");
    SaveRecord r;
    r.slots = {{2, true}, {5, false}};
    r.name = "Ünï \"q\"";
    EXPECT_EQ(
        engine::RecordToJson(r),
        R"({"zeta":1,"alpha":0.5,"mode":"Idle","slots":[{"index":2,"open":true},{"index":5,"open":false}],)"
        R"("name":"Ünï \"q\""})");
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    SaveRecord r;
    // Each value differs from its default, so a field skipped in either direction would show.
    r.zeta = -7;
    r.alpha = 0.25f;
    r.mode = Mode::Run;
    r.slots = {{3, true}};
    r.name = "x";
    const SaveRecord back = engine::RecordFromJson<SaveRecord>(engine::RecordToJson(r));
    EXPECT_EQ(back.zeta, -7);
    EXPECT_EQ(back.alpha, 0.25f);
    EXPECT_EQ(back.mode, Mode::Run);
    ASSERT_EQ(back.slots.size(), 1u);
    EXPECT_EQ(back.slots[0].index, 3);
    EXPECT_TRUE(back.slots[0].open);
    EXPECT_EQ(back.name, "x");
}

TEST(RecordJson, MissingFieldsKeepTheirConstructedValues) {
    // Reading starts from a constructed record and overwrites just the fields named in the text.
    const SaveRecord r = engine::RecordFromJson<SaveRecord>(R"( { "name" : "only" } )");
    EXPECT_EQ(r.name, "only");
    EXPECT_EQ(r.zeta, 1);
    EXPECT_EQ(r.alpha, 0.5f);
    EXPECT_EQ(engine::RecordFromJson<PlayerRecord>("{}").skinName, "PlayerSkinA");
}

// `message` is the whole text of the error, not a part to search for.
struct BadRecord {
    const char* text;
    const char* message;
};

class RecordJsonErrors : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RecordJsonErrors, ThrowARecordErrorSayingWhereAndWhy) {
    try {
        engine::RecordFromJson<SaveRecord>(GetParam().text);
        // Reached when nothing was thrown. An exception of another type passes the handler below
        // and fails the test as well.
        FAIL() << "read";
    } catch (const engine::RecordError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The numbers sit at different limits. 4294967296 is 2^32, a valid JSON integer too large for an
// int; 18446744073709551615 is 2^64 - 1, which would become -1 if squeezed into a signed type.
// 1e999 is too large even for a double, so it fails during parsing and the message gives a
// position. In "/slots/1/opened" the 1 is the second slot, counted from zero.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordJsonErrors,
    ::testing::Values(
        BadRecord{"",
                  "cannot read SaveRecord: malformed JSON at line 1, column 1: syntax error while parsing "
                  "value - unexpected end of input; expected '[', '{', or a "
                  "literal"},
        BadRecord{"{\"zeta\": 1",
                  "cannot read SaveRecord: malformed JSON at line 1, column 11: syntax error while parsing "
                  "object - unexpected end of "
                  "input; expected '}'"},
        BadRecord{"[1]", "cannot read SaveRecord: expected a JSON object, got array"},
        BadRecord{"\"PlayerSkinA\"", "cannot read SaveRecord: expected a JSON object, got string"},
        BadRecord{R"({"zeta": "one"})", "cannot read SaveRecord at /zeta: expected a whole number"},
        BadRecord{R"({"zeta": 4294967296})",
                  "cannot read SaveRecord at /zeta: number out of range: 4294967296"},
        BadRecord{R"({"zeta": 1e999})",
                  "cannot read SaveRecord: /zeta: number out of range: 1e999 (at line 1, column 14)"},
        BadRecord{R"({"zeta": 18446744073709551615})",
                  "cannot read SaveRecord at /zeta: number out of range: 18446744073709551615"},
        BadRecord{R"({"zeta": 1, "zeta": 2})", "cannot read SaveRecord: /zeta: the key \"zeta\" is given twice"},
        BadRecord{R"({"mode": "Walk"})",
                  "cannot read SaveRecord at /mode: unknown value \"Walk\"; expected one of Idle, Run"},
        BadRecord{R"({"slots": [{"index": 1}, {"opened": true}]})",
                  "cannot read SaveRecord at /slots/1/opened: unknown field \"opened\""},
        BadRecord{R"({"extra": 1})", "cannot read SaveRecord at /extra: unknown field \"extra\""}));

TEST(RecordJson, AFailedReadLeavesTheCallersRecordAlone) {
    PlayerRecord kept;
    kept.skinName = "PlayerSkinB";
    // The throw comes before the assignment, so `kept` is not touched.
    EXPECT_THROW(kept = engine::RecordFromJson<PlayerRecord>(R"({"skinName": 5})"), engine::RecordError);
    EXPECT_EQ(kept.skinName, "PlayerSkinB");
}

}  // namespace
