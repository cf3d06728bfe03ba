#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Camera;
class MeshRenderer;
class SceneObject;

// Whether a set of mesh renderers may be seen by a camera, judged by a bounding sphere around each one's mesh.
// The judgement is conservative: a renderer called out of view draws nothing on that camera's screen.
class RendererSpheres {
public:
    // The mesh renderers at and below `root`, shown or not.
    void Collect(const SceneObject& root);
    bool empty() const { return spheres_.empty(); }
    // True when a shown renderer's sphere meets the camera's view volume.
    bool AnyInView(const Camera& camera);

private:
    struct Sphere {
        Ref<MeshRenderer> renderer;
        uint32_t meshVersion = 0;  // the custom mesh the sphere was measured on
        glm::vec3 centre{0};       // in the renderer's object space
        float radius = 0;
        // The verdict, good while neither the renderer (its transform version) nor the view (its count)
        // moved. A call may stop at the first renderer in view, so each keeps the view it was judged in.
        uint64_t judgedAt = ~uint64_t{0};
        uint64_t judgedInView = ~uint64_t{0};
        bool inView = false;
    };
    // A camera's view volume, in world space.
    struct View {
        const Camera* camera = nullptr;
        uint64_t version = ~uint64_t{0};  // the camera's transform version
        float fieldOfView = 0, aspect = 0, nearClip = 0, farClip = 0;
        glm::vec3 origin{0}, right{0}, up{0}, forward{0};
        float cosX = 0, sinX = 0, cosY = 0, sinY = 0;
        bool operator==(const View& o) const {
            return camera == o.camera && version == o.version && fieldOfView == o.fieldOfView &&
                   aspect == o.aspect && nearClip == o.nearClip && farClip == o.farClip;
        }
    };
    static void Measure(Sphere& sphere, const MeshRenderer& renderer);
    bool InView(const Sphere& sphere, const MeshRenderer& renderer) const;

    std::vector<Sphere> spheres_;
    View view_;
    uint64_t viewCount_ = 0;  // grows whenever view_ changes
};

}  // namespace engine
