#pragma once
// The renderer's OpenGL side; only files of this module include it.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"
#include "engine/visual/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// A linked shader program; uniforms are looked up by name when set.
class GlProgram {
public:
    GlProgram(const char* name, const char* vertexBody, const char* fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    void Use() const { glUseProgram(id_); }
    void Set(const char* name, float v) const;
    void Set(const char* name, int v) const;
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::mat4& v) const;

private:
    GLuint id_ = 0;
};

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 normalMatrix[3];  // columns; the fourth component pads
    glm::vec4 color;
    glm::vec4 emissive;
    glm::vec4 outline;  // colour, width
};

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    // Builds the vertex array; its instance attributes read `instanceBuffer`.
    void Upload(const MeshData& mesh, GLuint instanceBuffer);
    void Release();
    // Points the instance attributes at instance `first` of the bound instance buffer.
    void BindInstances(uint32_t first) const;
};

struct MeshBatch {
    const GpuMesh* mesh;
    uint32_t first, count;
    bool lit, outline, castShadows, transparent;
};

struct CustomMesh {
    GpuMesh gpu;
    uint32_t version = 0;
    uint64_t lastFrame = 0;
    bool failed = false;
};

struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    const uint8_t* pixels = nullptr;  // tells a new image at a reused address from the old one
    uint64_t lastFrame = 0;
};

// Everything one frame needs from the camera and the sun.
struct FrameView {
    glm::mat4 viewProjection{1};
    glm::mat4 lightViewProjection{1};
    glm::vec3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 lightColor{1};
    float shadowStrength = 0;
    glm::ivec2 origin{0}, size{1};  // the screen's viewport in the window, pixels
};

struct Gpu {
    explicit Gpu();
    ~Gpu();

    GlProgram meshProgram, shadowProgram, skyProgram, lineProgram, uiProgram, billboardProgram;
    GLuint instanceBuffer = 0;
    GLuint emptyVao = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    GLuint billboardVao = 0, billboardCorners = 0, billboardInstances = 0;
    GLuint shadowFramebuffer = 0, shadowTexture = 0;
    GLuint whiteTexture = 0;
    GLuint imguiVao = 0, imguiVertices = 0, imguiIndices = 0, imguiFont = 0;
    const uint8_t* imguiFontPixels = nullptr;  // the atlas uploaded to imguiFont
    int shadowMapSize = 0;  // texels along a side of shadowTexture's storage

    std::array<GpuMesh, 6> primitives;
    std::unordered_map<uint64_t, CustomMesh> customMeshes;  // by mesh renderer slot
    std::unordered_map<const Image*, GpuTexture> textures;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches;
    std::vector<float> lineVertices;  // x y z r g b a per end
    bool reportedBadUi = false;

    // (Re)allocates the shadow map's storage when `size` differs from what it has.
    void SizeShadowMap(int size);
    void DrawShadowMap(const FrameView& view);
    void DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& settings);
    void DrawMeshes(const FrameView& view, const RenderSettings& settings);
    void DrawBillboards(const FrameView& view, const std::vector<Billboard>& billboards);
    void DrawLines(const FrameView& view, const std::vector<DebugLine>& lines);
    // Returns how many commands were drawn.
    // Draws the list's commands of one space (kScreenSpace, or a world canvas's index) with `transform`.
    size_t DrawUi(const UiDrawList& list, const glm::mat4& transform, uint64_t frame, int32_t space = kScreenSpace);
    // Draws ImGui's triangles over the screen's viewport, clipped to their rectangles; returns the commands
    // drawn.
    size_t DrawImGui(const ImGuiFrame& gui, const FrameView& view);
    // Releases textures and meshes unused for a while.
    void Evict(uint64_t frame);

private:
    GLuint Texture(const Image* image, uint64_t frame);
    void UploadInstances();
};

}  // namespace engine
