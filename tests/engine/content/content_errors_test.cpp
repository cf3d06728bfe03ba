/*
 * Writes small content trees to a temporary directory, loads them through a ContentDatabase and
 * checks how bad input is refused. Most cases sit in a table that pairs a set of files with the
 * exact text of the ContentError they must cause, and live-object counters show that a failed load
 * leaves nothing behind. The remaining tests cover size and nesting limits, paths and symbolic
 * links that leave the root or alias a file, and what the database keeps after a failure. In each
 * test the files must be written before the load that reads them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content_types.h"
#include "engine/content/content_database.h"
#include "engine/content/json_text.h"

namespace {

namespace fs = std::filesystem;

// A content root of its own in a temporary directory, removed afterwards.
class TempContent {
public:
    TempContent() {
        // The process id keeps parallel test processes apart, and the counter keeps instances
        // within one process apart.
        base_ = fs::temp_directory_path() /
                ("kestrum-content-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        // Process ids are reused, so a directory left by an earlier run that ended abruptly may
        // still have this name.
        fs::remove_all(base_);
        fs::create_directories(root());
    }
    ~TempContent() { fs::remove_all(base_); }
    fs::path root() const { return base_ / "content"; }
    // The directory just above the content root, for files that content must not be able to reach.
    fs::path outside() const { return base_; }
    // Paths start at the temporary base, not at the content root: "content/assets/A.asset.json"
    // lands inside the root, while "Out.asset.json" lands outside it. Missing parent directories
    // are created, and an existing file is replaced.
    void Write(const std::string& path, const std::string& text) const {
        const fs::path file = base_ / path;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be loaded straight away.
        std::ofstream(file) << text;
    }

private:
    fs::path base_;
    // Shared by all instances and never reset, so a name is not used twice in one process.
    inline static int counter_ = 0;
};

struct BadContent {
    const char* name;
    std::map<std::string, std::string> files;  // paths relative to the temporary base; content/ is the root
    std::string message;                       // the whole message of the failure
    // Makes GoogleTest print the case's name in its reports instead of a dump of the struct's
    // bytes.
    friend void PrintTo(const BadContent& c, std::ostream* out) { *out << c.name; }
};

// A valid template for the cases in which the fault must lie elsewhere, such as in the reference
// or the override that leads to it.
const std::string kGoodCoin = R"({"name": "Coin", "components": [{"$type": "TestMarker"}]})";

// Takes the inner text of the objects list, so an empty string gives a valid scene without
// objects. The text is not checked, which lets a case pass in broken JSON.
std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}
// The fields follow a comma, so they must not be empty. They belong to the first component of the
// first object, which is why messages for these cases point to /objects/0/components/0/ and then
// the field.
std::string SpinWith(const std::string& fields) {
    return Scene(R"({"name": "A", "components": [{"$type": "TestSpin", )" + fields + "}]}");
}

class ContentErrors : public ::testing::TestWithParam<BadContent> {};

TEST_P(ContentErrors, FailWithOneMessageNamingFilePlaceAndProblem) {
    const BadContent& c = GetParam();
    TempContent content;
    for (const auto& [path, text] : c.files) content.Write(path, text);
    // Declared after content, so the database is destroyed before the directory is removed.
    engine::ContentDatabase db(content.root());
    // Other objects of these types may be alive in the process, so the test compares counts before
    // and after instead of expecting zero.
    const int spins = test::Spin::live, skins = test::Skin::live, markers = test::Marker::live;
    try {
        // The name "Level" stands for scenes/Level.scene.json, the file that every case in the
        // table supplies.
        db.BuildScene("Level");
        // FAIL returns from the test, so the counters below are compared only after a refused
        // load.
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        // Compares the whole message, so a change of wording in the loader needs the same change
        // in the table. An exception of another type is not caught here and fails the test.
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The database is still alive at this point, so equal counts mean that the failed build itself
    // released the components and assets it had made, without waiting for the database's
    // destructor.
    EXPECT_EQ(test::Spin::live, spins);
    EXPECT_EQ(test::Skin::live, skins);
    EXPECT_EQ(test::Marker::live, markers);
}

TEST(ContentLimits, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
    TempContent content;
    content.Write("content/scenes/Level.scene.json", Scene(""));
    // Stretches a valid scene to one byte over the limit, the smallest size that must be refused.
    // The added bytes are zeros, which are not valid JSON, so a loader that parsed first would
    // report a syntax error instead of the size.
    fs::resize_file(content.root() / "scenes/Level.scene.json", engine::kMaxContentFileBytes + 1);
    engine::ContentDatabase db(content.root());
    try {
        db.BuildScene("Level");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "scenes/Level.scene.json: is " +
                                             std::to_string(engine::kMaxContentFileBytes + 1) +
                                             " bytes, more than the limit of " +
                                             std::to_string(engine::kMaxContentFileBytes));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadContent{
            "MalformedJson",
            {{"content/scenes/Level.scene.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}"}},
            "scenes/Level.scene.json: malformed JSON at line 2, column 16: syntax error while parsing object "
            "key - unexpected ','; expected string literal"},
        BadContent{
            "KeyGivenTwice",
            {{"content/scenes/Level.scene.json",
              Scene(R"({"name": "A"}, {"name": "B", "components": [{"$type": "TestSpin", "speed": 1, )"
                    R"("ids": [], "speed": 2}]})")}},
            "scenes/Level.scene.json: /objects/1/components/0/speed: the key \"speed\" is given twice"},
        BadContent{"NumberTooLarge",
                   {{"content/scenes/Level.scene.json", SpinWith("\"ids\": [1,\n 2e400])")}},
                   "scenes/Level.scene.json: /objects/0/components/0/ids/1: number out of range: 2e400 (at line "
                   "2, column 6)"},
        BadContent{"UnknownType",
                   {{"content/scenes/Level.scene.json", Scene(R"({"components": [{"$type": "Nope"}]})")}},
                   "scenes/Level.scene.json: /objects/0/components/0/$type: unknown type \"Nope\""},
        BadContent{
            "NotAComponent",
            {{"content/scenes/Level.scene.json", Scene(R"({"components": [{"$type": "TestPlain"}]})")}},
            "scenes/Level.scene.json: /objects/0/components/0/$type: type \"TestPlain\" is not a component"},
        BadContent{"UnknownField",
                   {{"content/scenes/Level.scene.json", SpinWith(R"("sped": 3)")}},
                   "scenes/Level.scene.json: /objects/0/components/0/sped: unknown field \"sped\""},
        BadContent{"IllTypedField",
                   {{"content/scenes/Level.scene.json", SpinWith(R"("ids": [1, "two"])")}},
                   "scenes/Level.scene.json: /objects/0/components/0/ids/1: expected a whole number"},
        BadContent{
            "UnknownObjectKey",
            {{"content/scenes/Level.scene.json", Scene(R"({"name": "A", "colour": 1})")}},
            "scenes/Level.scene.json: /objects/0/colour: unknown key \"colour\"; an object has name, tag, "
            "layer, active, position, rotation, scale, components, children, template and overrides"},
        BadContent{"LayerOutOfRange",
                   {{"content/scenes/Level.scene.json", Scene(R"({"layer": 32})")}},
                   "scenes/Level.scene.json: /objects/0/layer: layer must be 0..31, got 32"},
        BadContent{
            "ObjectReferenceLeadsNowhere",
            {{"content/scenes/Level.scene.json", SpinWith(R"("target": "@A/Missing")")}},
            "scenes/Level.scene.json: /objects/0/components/0/target: the reference \"@A/Missing\" leads "
            "nowhere: no object \"A/Missing\" in this file"},
        BadContent{
            "ComponentReferenceLeadsNowhere",
            {{"content/scenes/Level.scene.json", SpinWith(R"("marker": "@A")")}},
            "scenes/Level.scene.json: /objects/0/components/0/marker: the reference \"@A\" leads nowhere: "
            "\"A\" has no TestMarker"},
        BadContent{
            "AssetReferenceLeadsNowhere",
            {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "assets/None.asset.json")")}},
            "scenes/Level.scene.json: /objects/0/components/0/skin: content path \"assets/None.asset.json\" "
            "names no file: No such file or directory"},
        BadContent{
            "ReferenceOfTheWrongKind",
            {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "templates/Coin.template.json")")},
             {"content/templates/Coin.template.json", kGoodCoin}},
            "scenes/Level.scene.json: /objects/0/components/0/skin: the reference "
            "\"templates/Coin.template.json\" leads to a Template, not a TestSkin"},
        BadContent{"PathLeavesTheRootThroughDotDot",
                   {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "assets/../../Out.asset.json")")},
                    {"Out.asset.json", R"({"$type": "TestSkin"})"}},
                   "scenes/Level.scene.json: /objects/0/components/0/skin: content path "
                   "\"assets/../../Out.asset.json\" leaves the content root"},
        BadContent{
            "AbsolutePath",
            {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "/etc/passwd.asset.json")")}},
            "scenes/Level.scene.json: /objects/0/components/0/skin: content path \"/etc/passwd.asset.json\" "
            "must be relative to the content root"},
        BadContent{
            "TemplateIncludesItself",
            {{"content/scenes/Level.scene.json", Scene(R"({"template": "templates/Loop.template.json"})")},
             {"content/templates/Loop.template.json",
              R"({"name": "Loop", "children": [{"template": "templates/Loop.template.json"}]})"}},
            "scenes/Level.scene.json: /objects/0/template: templates/Loop.template.json: "
            "/children/0/template: "
            "templates/Loop.template.json: the template includes itself: templates/Loop.template.json -> "
            "templates/Loop.template.json"},
        BadContent{
            "TemplatesIncludeEachOther",
            {{"content/scenes/Level.scene.json", Scene(R"({"template": "templates/A.template.json"})")},
             {"content/templates/A.template.json",
              R"({"children": [{"template": "templates/B.template.json"}]})"},
             {"content/templates/B.template.json",
              R"({"children": [{"template": "templates/A.template.json"}]})"}},
            "scenes/Level.scene.json: /objects/0/template: templates/A.template.json: /children/0/template: "
            "templates/B.template.json: /children/0/template: templates/A.template.json: the template "
            "includes "
            "itself: templates/A.template.json -> templates/B.template.json -> templates/A.template.json"},
        BadContent{
            "OverrideLeadsNowhere",
            {{"content/scenes/Level.scene.json",
              Scene(R"({"template": "templates/Coin.template.json", "overrides": {"Lid:TestSpin": {}}})")},
             {"content/templates/Coin.template.json", kGoodCoin}},
            "scenes/Level.scene.json: /objects/0/overrides/Lid:TestSpin: the override leads nowhere: no "
            "object "
            "\"Lid\" in the included template"},
        BadContent{
            "OverridesWithoutATemplate",
            {{"content/scenes/Level.scene.json", Scene(R"({"overrides": {":TestSpin": {}}})")}},
            "scenes/Level.scene.json: /objects/0/overrides: overrides apply to an included template; this "
            "object has no \"template\""},
        BadContent{"AssetOfANonAssetType",
                   {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "assets/S.asset.json")")},
                    {"content/assets/S.asset.json", R"({"$type": "TestSpin"})"}},
                   "scenes/Level.scene.json: /objects/0/components/0/skin: assets/S.asset.json: /$type: type "
                   "\"TestSpin\" is not a data asset"},
        BadContent{
            "AssetReferencesAnObject",
            {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "assets/S.asset.json")")},
             {"content/assets/S.asset.json", R"({"$type": "TestSkin", "next": "@A"})"}},
            "scenes/Level.scene.json: /objects/0/components/0/skin: assets/S.asset.json: /next: a data asset "
            "can reference only assets and templates, not \"@A\""},
        BadContent{
            "FailureDeepInsideAnAssetChain",
            {{"content/scenes/Level.scene.json", SpinWith(R"("skin": "assets/A.asset.json")")},
             {"content/assets/A.asset.json", R"({"$type": "TestSkin", "next": "assets/B.asset.json"})"},
             {"content/assets/B.asset.json", R"({"$type": "TestSkin", "look": 5})"}},
            "scenes/Level.scene.json: /objects/0/components/0/skin: assets/A.asset.json: /next: "
            "assets/B.asset.json: /look: expected a reference: \"@Object/Path\", \"@Object/Path:Type\", a "
            "content path or null"},
        BadContent{"CurveKeysOutOfOrder",
                   {{"content/scenes/Level.scene.json",
                     SpinWith(R"("curve": [{"time": 1, "value": 0}, {"time": 1, "value": 2}])")}},
                   "scenes/Level.scene.json: /objects/0/components/0/curve/1: keyframe times must ascend: "
                   "this key is "
                   "not later than the one before"},
        BadContent{"SceneWithAnUnknownTopKey",
                   {{"content/scenes/Level.scene.json", R"({"objects": [], "lights": []})"}},
                   "scenes/Level.scene.json: /lights: unknown key \"lights\"; a scene has only \"objects\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLimits, ObjectsNestedTooDeeplyAreRefused) {
    TempContent content;
    std::string object = "{}";
    // 201 wrappers around the innermost {} make 202 nested objects, so the limit of 200 is passed
    // whether counting starts at 0 or at 1.
    for (int i = 0; i < 201; ++i) object = R"({"children": [)" + object + "]}";
    content.Write("content/scenes/Level.scene.json", Scene(object));
    engine::ContentDatabase db(content.root());
    try {
        db.BuildScene("Level");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        // Only the end is compared, because the pointer before it repeats /children/0 for every
        // level down to the refused object.
        EXPECT_TRUE(std::string(e.what()).ends_with("/children/0: objects nest deeper than 200 levels"))
            << e.what();
    }
}

TEST(ContentPaths, SymbolicLinkOutOfTheRootIsRejected) {
    TempContent content;
    content.Write("Out.asset.json", R"({"$type": "TestSkin"})");
    fs::create_directories(content.root() / "assets");
    // The link's own path lies inside the root and contains no "..", so only following it to its
    // target shows that it leads outside.
    fs::create_symlink(content.outside() / "Out.asset.json", content.root() / "assets" / "Link.asset.json");
    engine::ContentDatabase db(content.root());
    try {
        // The path comes from the caller and not from a content file, so the message starts with
        // the path and has no file or pointer before it.
        db.LoadAsset("assets/Link.asset.json");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(
            e.what(),
            "content path \"assets/Link.asset.json\" leaves the content root (through a symbolic link)");
    }
}

TEST(ContentPaths, InnerDotDotAndLinksInsideTheRootShareOneAsset) {
    TempContent content;
    content.Write("content/assets/Real.asset.json", R"({"$type": "TestSkin", "title": "real"})");
    // The alias sits directly in the root, in another directory and under another name than the
    // file it leads to.
    fs::create_symlink(content.root() / "assets" / "Real.asset.json", content.root() / "Alias.asset.json");
    engine::ContentDatabase db(content.root());
    test::Skin& real = db.Load<test::Skin>("assets/Real.asset.json");
    // Equal addresses show that the database identifies an asset by the file a path finally leads
    // to, not by its spelling. Otherwise two references to one file could yield two separate
    // objects.
    EXPECT_EQ(&db.Load<test::Skin>("assets/../assets/Real.asset.json"), &real);
    EXPECT_EQ(&db.Load<test::Skin>("Alias.asset.json"), &real);
    EXPECT_EQ(real.title, "real");
}

TEST(ContentPaths, ALinkCannotDisguiseATemplateAsAnAsset) {
    TempContent content;
    content.Write("content/templates/Coin.template.json", kGoodCoin);
    // The link's name ends in .asset.json although its target is a template, so the kind has to be
    // judged by the target.
    fs::create_symlink(content.root() / "templates" / "Coin.template.json",
                       content.root() / "Fake.asset.json");
    engine::ContentDatabase db(content.root());
    try {
        db.LoadAsset("Fake.asset.json");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), "\"Fake.asset.json\" leads to a template, not a data asset");
    }
}

TEST(ContentPaths, AFailedLoadDropsWhatItLoadedAndKeepsWhatWasLoadedBefore) {
    TempContent content;
    content.Write("content/assets/Good.asset.json", R"({"$type": "TestSkin", "title": "good"})");
    content.Write("content/assets/Other.asset.json", R"({"$type": "TestSkin", "title": "other"})");
    // The reference to Other is valid, but title is a number where text is expected, so the load
    // fails although its dependency is sound.
    content.Write("content/assets/Bad.asset.json",
                  R"({"$type": "TestSkin", "next": "assets/Other.asset.json", "title": 3})");
    engine::ContentDatabase db(content.root());
    test::Skin& good = db.Load<test::Skin>("assets/Good.asset.json");
    // Counted with Good already loaded, so an unchanged count after the failure means that Good
    // stayed and nothing was added.
    const int skins = test::Skin::live;
    EXPECT_THROW(db.LoadAsset("assets/Bad.asset.json"), engine::ContentError);
    EXPECT_EQ(test::Skin::live, skins);  // "Other" was loaded for the failed one and is gone again
    // The same address as before: the failure neither removed Good nor caused it to be loaded
    // again.
    EXPECT_EQ(&db.Load<test::Skin>("assets/Good.asset.json"), &good);
    // Repairs the file under the same path. The second load must read it afresh, which shows that
    // the database does not remember the failure, and it must load Other again because the first
    // attempt dropped it.
    content.Write("content/assets/Bad.asset.json",
                  R"({"$type": "TestSkin", "next": "assets/Other.asset.json"})");
    EXPECT_EQ(db.Load<test::Skin>("assets/Bad.asset.json").next->title, "other");
}

TEST(ContentPaths, LoadingAnAssetAsTheWrongTypeSaysWhatItIs) {
    // Uses the shared fixture content, since this test needs no broken files of its own.
    engine::ContentDatabase db(test::FixtureRoot());
    try {
        // DataAsset is the type asked for, so the refusal concerns the kind of file, not a
        // mismatch between two asset types.
        db.Load<engine::DataAsset>("templates/Coin.template.json");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), "\"templates/Coin.template.json\" is not a data asset (*.asset.json)");
    }
}

}  // namespace
