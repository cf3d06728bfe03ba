/*
 * Runs the program's content check on the real content, on a deliberately damaged copy and on a
 * folder that doesn't exist. Each test compares the exit code and the printed report, so the
 * wording of the messages is part of what is held fixed here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "run_kestrum.h"

namespace {

const std::string kContent = std::string(KESTRUM_SOURCE_DIR) + "/content";

TEST(CheckContent, TheGamesContentLoadsWhole) {
    const auto result = test::RunKestrum("--check-content " + kContent);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("content OK"), std::string::npos) << result.output;
}

// Every broken file of a copy is named with the place in it and what is wrong, and the run fails.
TEST(CheckContent, ABrokenCopyNamesEachFileAndPlace) {
    // The damage is done to a scratch copy because the other tests run on the source folder.
    const auto dir = test::ScratchDir("check_content");
    const auto copy = dir / "content";
    std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
    engine::Json scene = test::ReadJson(copy / "scenes/Level2.scene.json");
    // Still valid JSON, but with a number where a name belongs, so the report must give the path
    // inside the file, /objects/1/name.
    scene["objects"][1]["name"] = 7;
    test::WriteFile(copy / "scenes/Level2.scene.json", scene.dump());
    test::WriteFile(copy / "skins/Unknown.asset.json", R"({"$type": "NoSuchAsset"})");
    test::WriteFile(copy / "templates/Cut.template.json", R"({"name": "Cut", )");
    test::WriteFile(copy / "game.json", R"({"firstScene": "Nowhere"})");

    const auto result = test::RunKestrum("--check-content " + copy.string());
    EXPECT_EQ(result.exitCode, 1) << result.output;
    for (const char* expected : {"scenes/Level2.scene.json: /objects/1/name:", "skins/Unknown.asset.json: /$type:",
                                 "templates/Cut.template.json: malformed JSON", "game.json:", "4 files with errors"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;

    // Without a folder it checks --content.
    const auto byDefault = test::RunKestrum("--check-content --content " + copy.string());
    EXPECT_EQ(byDefault.exitCode, 1);
    // Identical output shows that both ways of naming the folder lead to the same check.
    EXPECT_EQ(byDefault.output, result.output);
}

// The scratch folder exists but nothing creates "absent" inside it.
TEST(CheckContent, AMissingFolderFails) {
    const auto result = test::RunKestrum("--check-content " + (test::ScratchDir("check_none") / "absent").string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("not a content folder"), std::string::npos) << result.output;
}

}  // namespace
