// Cameras, mesh renderers and lights are authored in content: their registered names and fields load.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/type_registry.h"
#include "engine/visual/directional_light.h"
#include "engine/visual/mesh_renderer.h"

namespace {

// A type of its own lets the test of bad fields catch refused content alone. The std::logic_error
// for an unregistered name is not a runtime_error, so it passes that handler and fails the test.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PlainLoad final : public engine::LoadContext {
public:
    // Puts the place in front of the message, each part followed by a slash: the parts a and b
    // give "a/b/: message".
    [[noreturn]] void Fail(const std::string& message) override {
        std::string place;
        for (const auto& p : places()) place += p + "/";
        throw ContentError(place + ": " + message);
    }
    // No scene stands behind this load, so every reference comes out null, whatever the content
    // says.
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override { return nullptr; }
};

// Takes the way content takes: finds the type by its registered name, creates the object and fills
// its fields from the JSON. The result is null when the object is not a T, so the callers assert
// it before they read a field.
template <class T>
std::unique_ptr<T> Load(const char* contentName, const char* json) {
    const engine::TypeInfo* type = engine::TypeRegistry::FindByContentName(contentName);
    if (!type) throw std::logic_error(std::string("not registered: ") + contentName);
    auto object = type->create();
    PlainLoad ctx;
    engine::ReadObjectFields(*type, *object, engine::Json::parse(json), ctx);
    return std::unique_ptr<T>(dynamic_cast<T*>(object.release()));
}

TEST(Authoring, CamerasLoadTheirFields) {
    auto camera =
        Load<engine::Camera>("Camera", R"({"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 300})");
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
    auto vcam = Load<engine::VirtualCamera>(
        "VirtualCamera", R"({"priority": 11, "followOffset": [0, 3, -6], "damping": 0.2, "follow": null})");
    ASSERT_TRUE(vcam);
    EXPECT_EQ(vcam->priority, 11);
    EXPECT_EQ(vcam->followOffset, glm::vec3(0, 3, -6));
    EXPECT_FLOAT_EQ(vcam->damping, 0.2f);
}

TEST(Authoring, MeshRenderersAndLightsLoadTheirFields) {
    auto mesh = Load<engine::MeshRenderer>("MeshRenderer",
                                           R"({"mesh": "Capsule", "castShadows": false,
            "material": {"baseColor": "#ff8000", "lit": false, "outlineColor": [0, 0, 0], "outlineWidth": 0.05}})");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->mesh, engine::PrimitiveMesh::Capsule);
    EXPECT_FALSE(mesh->castShadows);
    // The hex byte 80 is 128, so the colour must load as plain 128 / 255.
    EXPECT_FLOAT_EQ(mesh->material.baseColor.g, 128.f / 255);
    EXPECT_FALSE(mesh->material.lit);
    EXPECT_FLOAT_EQ(mesh->material.outlineWidth, 0.05f);
    auto light =
        Load<engine::DirectionalLight>("DirectionalLight", R"({"intensity": 0.8, "shadowStrength": 0.3})");
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->intensity, 0.8f);
}

// Each row must be refused with its text somewhere in the message; a part is enough, since the
// place comes first. An accepted row is recorded as a failure without ending the loop, so the
// other rows still run.
TEST(Authoring, BadFieldsAreNamedInTheMessage) {
    struct Case {
        const char* type;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"MeshRenderer", R"({"mesh": "Teapot"})",
         "expected one of Box, Sphere, Capsule, Cylinder, Plane, Cone, Custom"},
        {"MeshRenderer", R"({"material": {"outlineWidth": "thick"}})", "expected a number"},
        {"VirtualCamera", R"({"priority": 1.5})", "expected a whole number"},
        {"VirtualCamera", R"({"followOffset": [1, 2]})", "expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        try {
            // Component is a base that serves every row, whatever type it names.
            Load<engine::Component>(c.type, c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
