// The game's floating world labels ("TOO WEAK!", "+1"): their templates make them rise over their owner.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/template.h"
#include "engine/ui/ui_system.h"
#include "tests/game/game_fixture.h"

namespace {

// Runs once for each template named at the end of the file. The shipped template and its two
// animation assets are copied into the fixture's own content, so the motion tested is that of the
// real data.
class FloatingLabels : public test::GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    FloatingLabels() {
        for (const char* path : {GetParam(), "anim/LabelRiseGraph.asset.json", "anim/LabelRise.asset.json"}) {
            std::ifstream in(std::string(KESTRUM_SOURCE_DIR) + "/content/" + path);
            std::stringstream text;
            text << in.rdbuf();
            WriteContent(path, text.str());
        }
        engine::AddScreenInterface(engine_);
        engine_.Add(std::make_unique<engine::CameraBrain>());
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& camera = s.CreateObject("Main Camera");
            camera.SetTag("MainCamera");
            camera.AddComponent<engine::Camera>();
            owner_ = &s.CreateObject("Character");
        });
    }
    engine::SceneObject* owner_ = nullptr;
};

TEST_P(FloatingLabels, RiseAboutAUnitOverTheirLifetime) {
    // The label hangs under the owner, who stands at the origin, so heights in the world can be
    // compared with the local 2.4.
    engine::SceneObject& label = engine_.Instantiate(content_->LoadTemplate(GetParam()).root(), owner_);
    label.transform().SetLocalPosition({0, 2.4f, 0});
    engine::SceneObject& text = *label.Find("Text");
    Step();
    // Read after one frame, so the rises below are measured from where the updated label puts its
    // text.
    const float start = text.transform().position().y;
    EXPECT_NEAR(start, 2.4f, 0.15f) << "starts over the owner's head";
    StepSeconds(0.3f);
    const float early = text.transform().position().y;
    // An even rise of 1.2 over 1.3 s would give about 0.28 after 0.3 s, so 0.4 is passed just by a
    // label that starts fast.
    EXPECT_GT(early - start, 0.4f) << "a quick rise at first";
    StepSeconds(1);
    const float late = text.transform().position().y;
    EXPECT_GT(late, early);
    EXPECT_NEAR(late - start, 1.2f, 0.2f);
    // The animation may move the child "Text" but not the root, whose place belongs to whoever
    // spawned the label.
    EXPECT_EQ(label.transform().localPosition(), glm::vec3(0, 2.4f, 0)) << "the label itself stays put";
}

INSTANTIATE_TEST_SUITE_P(Templates, FloatingLabels,
                         ::testing::Values("templates/characters/TooWeakLabel.template.json",
                                           "templates/CoinLabel.template.json"));

}  // namespace
