/*
 * Checks that UI components can be filled from JSON as content files would give it, and that bad
 * JSON is refused with a useful message. Load finds a type by its content name, creates the object
 * and reads the fields through reflection; As then casts the result to the concrete class so that
 * a test can look at its members. Errors from the reader become exceptions, which the last test
 * catches and searches for the reason.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"

namespace {

// Fail must not return, so it throws and reading stops at the first bad value. References to other
// objects resolve to null, since each test loads one component by itself.
class FailingContext : public engine::LoadContext {
public:
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

std::unique_ptr<engine::Polymorphic> Load(const char* type, const char* json) {
    // The lookup gives null for an unknown name; throwing here names the missing type instead of
    // crashing at create below.
    const engine::TypeInfo* info = engine::TypeRegistry::FindByContentName(type);
    if (!info) throw std::runtime_error(std::string("no type ") + type);
    auto object = info->create();
    FailingContext ctx;
    engine::ReadObjectFields(*info, *object, engine::Json::parse(json), ctx);
    return object;
}

template <class T>
T& As(const std::unique_ptr<engine::Polymorphic>& p) {
    auto* t = dynamic_cast<T*>(p.get());
    if (!t) throw std::runtime_error("wrong type");
    return *t;
}

TEST(UiContent, ComponentsLoadTheirAuthoredFields) {
    const auto image =
        Load("Image", R"({"sprite": "ui/coin.png", "color": [1, 0.5, 0], "fillMethod": "Radial360",
                                        "fillOrigin": "Top", "fillAmount": 0.3, "raycastTarget": false})");
    EXPECT_EQ(As<engine::UiImage>(image).sprite, "ui/coin.png");
    // The JSON gives three numbers; the missing alpha becomes 1, fully opaque.
    EXPECT_EQ(As<engine::UiImage>(image).color, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(As<engine::UiImage>(image).fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(As<engine::UiImage>(image).fillOrigin, engine::FillOrigin::Top);
    EXPECT_FALSE(As<engine::UiImage>(image).raycastTarget);

    const auto label = Load("TextLabel", R"({"text": "LEVEL 1", "fontSize": 72, "alignment": "TopRight",
                                            "outlineWidth": 2, "bold": true})");
    EXPECT_EQ(As<engine::TextLabel>(label).text, "LEVEL 1");
    EXPECT_EQ(As<engine::TextLabel>(label).alignment, engine::TextAlignment::TopRight);
    // The JSON for the label leaves raycastTarget out, so this reads the default.
    EXPECT_FALSE(As<engine::TextLabel>(label).raycastTarget) << "labels let presses through unless asked";

    const auto canvas = Load("Canvas", R"({"renderMode": "World", "sortOrder": 4})");
    EXPECT_EQ(As<engine::Canvas>(canvas).renderMode(), engine::CanvasRenderMode::World);
    const auto rect =
        Load("RectTransform", R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 200]})");
    EXPECT_EQ(As<engine::RectTransform>(rect).anchorMin(), glm::vec2(0, 1));
    const auto button =
        Load("Button", R"({"interactable": false, "clickMessages": [{"message": "OnClick"}]})");
    EXPECT_FALSE(As<engine::Button>(button).interactable());
    ASSERT_EQ(As<engine::Button>(button).clickMessages.size(), 1u);
    EXPECT_EQ(As<engine::Button>(button).clickMessages[0].message, "OnClick");
    // The loaded object is a temporary that lives until the end of the full expression, long
    // enough for its radius to be compared.
    EXPECT_EQ(As<engine::Joystick>(Load("Joystick", R"({"radius": 90})")).radius, 90);
    EXPECT_EQ(
        As<engine::CanvasScaler>(Load("CanvasScaler", R"({"matchWidthOrHeight": 1})")).matchWidthOrHeight(), 1);
}

TEST(UiContent, BadValuesFailWithTheReason) {
    struct Bad {
        const char* type;
        const char* json;
        const char* reason;
    };
    // One kind of mistake per row: an unknown enum name, text for a number, an array that is too
    // short, and a field the type does not have. Only part of each message is compared, so its
    // wording can change around the reason.
    for (const Bad& bad : {Bad{"Image", R"({"fillMethod": "Spiral"})", "expected one of None"},
                           Bad{"Canvas", R"({"sortOrder": "top"})", "whole number"},
                           Bad{"RectTransform", R"({"pivot": [0.5]})", "array of 2 numbers"},
                           Bad{"TextLabel", R"({"colour": [1, 1, 1]})", "colour"}}) {
        try {
            Load(bad.type, bad.json);
            // Reached only when the bad JSON loads without an exception, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << bad.json << " loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(bad.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
