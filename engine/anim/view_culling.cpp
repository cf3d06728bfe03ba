/*
 * Measures a bounding sphere for each mesh renderer under a root, then tests those spheres against
 * a camera's view volume. Collect must run first, since AnyInView walks the list it builds.
 * AnyInView rebuilds the view volume only when the camera changed and judges a sphere again only
 * when the view, the renderer's transform or its custom mesh did. InView does the geometry in
 * world space, using the view_ that AnyInView has just brought up to date.
 */
#include "engine/anim/view_culling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/visual/mesh.h"
#include "engine/visual/mesh_renderer.h"

namespace engine {
namespace {

struct Bounds {
    glm::vec3 centre{0};
    float radius = 0;
};

// Centres the sphere on the box around the points, then takes the farthest point as the radius.
// This encloses every point but need not be the smallest such sphere. No points give a zero radius
// at the origin.
Bounds BoundsOf(const std::vector<glm::vec3>& positions) {
    if (positions.empty()) return {};
    glm::vec3 low = positions.front(), high = positions.front();
    for (const glm::vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    Bounds bounds{(low + high) * 0.5f, 0};
    for (const glm::vec3& p : positions) bounds.radius = std::max(bounds.radius, glm::distance(p, bounds.centre));
    return bounds;
}

// The built-in shapes are measured once, on first use.
const Bounds& PrimitiveBounds(PrimitiveMesh shape) {
    static std::array<Bounds, static_cast<size_t>(PrimitiveMesh::Custom)> measured{};
    static std::array<bool, static_cast<size_t>(PrimitiveMesh::Custom)> done{};
    const auto i = static_cast<size_t>(shape);
    if (!done[i]) {
        measured[i] = BoundsOf(MakePrimitive(shape).positions);
        done[i] = true;
    }
    return measured[i];
}

}  // namespace

void RendererSpheres::Collect(const SceneObject& root) {
    spheres_.clear();
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
        Sphere sphere;
        sphere.renderer = renderer;
        Measure(sphere, *renderer);
        spheres_.push_back(sphere);
    }
}

void RendererSpheres::Measure(Sphere& sphere, const MeshRenderer& renderer) {
    const Bounds& bounds =
        renderer.mesh == PrimitiveMesh::Custom ? BoundsOf(renderer.vertices) : PrimitiveBounds(renderer.mesh);
    sphere.centre = bounds.centre;
    sphere.radius = bounds.radius;
    sphere.meshVersion = renderer.meshVersion();
}

bool RendererSpheres::AnyInView(const Camera& camera) {
    const Transform& eye = camera.transform();
    View view;
    view.camera = &camera;
    view.version = eye.version();
    view.fieldOfView = camera.fieldOfView;
    view.aspect = camera.aspect();
    view.nearClip = camera.nearClipPlane;
    view.farClip = camera.farClipPlane;
    // The comparison covers only the inputs, not the derived axes and sines, so those are worked
    // out just when an input differs. Raising viewCount_ then outdates every stored verdict at
    // once.
    if (!(view == view_)) {
        // The camera's axes as its view matrix sets them up: scale ignored, +z forward. Each side plane
        // passes through the eye; these give its unit normal.
        view.origin = eye.position();
        view.forward = eye.forward();
        view.right = glm::normalize(glm::cross(eye.up(), view.forward));
        view.up = glm::cross(view.forward, view.right);
        const float tanY = std::tan(glm::radians(view.fieldOfView) * 0.5f);
        const float tanX = tanY * view.aspect;
        view.cosX = 1 / std::sqrt(1 + tanX * tanX);
        view.sinX = tanX * view.cosX;
        view.cosY = 1 / std::sqrt(1 + tanY * tanY);
        view.sinY = tanY * view.cosY;
        view_ = view;
        ++viewCount_;
    }
    for (Sphere& sphere : spheres_) {
        const MeshRenderer* renderer = sphere.renderer.get();
        // Renderers that are gone, disabled or inactive are passed over here on every call, so
        // showing one again needs no new Collect.
        if (!renderer || !renderer->enabled() || !renderer->sceneObject().activeInHierarchy()) continue;
        const uint64_t version = renderer->transform().version();
        if (renderer->mesh == PrimitiveMesh::Custom && renderer->meshVersion() != sphere.meshVersion) {
            Measure(sphere, *renderer);
            // A new mesh does not move the transform, so the verdict has to be voided by hand.
            sphere.judgedAt = ~uint64_t{0};
        }
        if (sphere.judgedInView != viewCount_ || version != sphere.judgedAt) {
            sphere.inView = InView(sphere, *renderer);
            sphere.judgedAt = version;
            sphere.judgedInView = viewCount_;
        }
        if (sphere.inView) return true;
    }
    return false;
}

bool RendererSpheres::InView(const Sphere& sphere, const MeshRenderer& renderer) const {
    const glm::mat4& world = renderer.transform().localToWorld();
    // The longest axis scales the radius, so the sphere still covers the mesh under uneven scale:
    // with scale (1, 2, 3) a radius of 2 becomes 6.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                            glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                            glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
    const float radius = sphere.radius * scale;
    const glm::vec3 offset = glm::vec3(world * glm::vec4(sphere.centre, 1)) - view_.origin;
    const float x = glm::dot(offset, view_.right), y = glm::dot(offset, view_.up);
    const float z = glm::dot(offset, view_.forward);
    if (z + radius < view_.nearClip || z - radius > view_.farClip) return false;
    // Each side is the signed distance outside a side plane, with abs folding left onto right and
    // bottom onto top. With a 90 degree field and aspect 1, x = 3 and z = 1 give (3 - 1) * 0.707 =
    // 1.41, so a radius of 1 is out and 2 is in.
    return std::abs(x) * view_.cosX - z * view_.sinX <= radius && std::abs(y) * view_.cosY - z * view_.sinY <= radius;
}

}  // namespace engine
