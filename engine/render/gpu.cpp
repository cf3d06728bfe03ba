/*
 * Owns the OpenGL objects the renderer draws with: shader programs, vertex arrays, buffers, the
 * shadow map and the caches of textures and custom meshes. The Gpu constructor builds the fixed
 * objects once and needs a current context; the destructor needs it too. Vertex arrays record
 * their buffers and layouts up front, so later passes refill a buffer and draw. Cached textures
 * and custom meshes carry the frame of their last use, which Evict compares with the current frame
 * to decide what to release.
 */
#include "engine/render/gpu.h"

#include <imgui.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/shaders.h"

namespace engine {

namespace {

// Desktop header; a GLES build swaps in "#version 300 es" with the same precision line.
constexpr const char* kShaderHeader = "#version 330 core\nprecision highp float;\n";

// Joins the shared header and the body as two source strings, so a body must not carry its own
// #version line. On failure the shader is deleted before the throw, with the driver's log in the
// message.
GLuint Compile(const char* name, GLenum stage, const char* body) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {kShaderHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048];
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + message);
    }
    return shader;
}

// Frames a cached texture or custom mesh may go unused before Evict releases it.
constexpr int kEvictAfterFrames = 120;
// Mesh instances are read as vec4 attributes 3..12, in the order of MeshInstance's fields.
constexpr GLuint kFirstInstanceAttribute = 3;
// A model matrix takes 4 vec4s, the normal matrix 3, and colour, emissive and outline one each:
// 160 / 16 = 10. The assertion stops the build if MeshInstance changes without this layout being
// looked at again.
constexpr GLuint kInstanceAttributes = sizeof(MeshInstance) / sizeof(glm::vec4);
static_assert(kInstanceAttributes == 10);

}  // namespace

// Compiles both stages, links them and throws with the driver's log if either step fails.
GlProgram::GlProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048];
        glGetProgramInfoLog(id_, sizeof message, nullptr, message);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted by hand.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("the ") + name + " shader program does not link: " + message);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

// The Set overloads write to the program currently in use, so call Use first. A name the linked
// program does not have gives location -1, which OpenGL ignores without an error.
void GlProgram::Set(const char* name, float v) const {
    glUniform1f(glGetUniformLocation(id_, name), v);
}
void GlProgram::Set(const char* name, int v) const {
    glUniform1i(glGetUniformLocation(id_, name), v);
}
void GlProgram::Set(const char* name, const glm::vec2& v) const {
    glUniform2fv(glGetUniformLocation(id_, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(glGetUniformLocation(id_, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::mat4& v) const {
    glUniformMatrix4fv(glGetUniformLocation(id_, name), 1, GL_FALSE, glm::value_ptr(v));
}

// Can be called again on the same mesh: the names are generated once and later calls replace the
// buffers' contents. The normals and outline normals must be at least as long as the positions,
// since all three are read with one index.
void GpuMesh::Upload(const MeshData& mesh, GLuint instanceBuffer) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
    }
    glBindVertexArray(vao);
    std::vector<float> interleaved;
    constexpr int kFloats = 9;
    interleaved.reserve(mesh.positions.size() * kFloats);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const auto& p = mesh.positions[i];
        const auto& n = mesh.normals[i];
        const auto& o = mesh.outlineNormals[i];
        // Nine floats per vertex make a 36-byte stride, with position at byte 0, normal at 12 and
        // outline normal at 24, which the attribute loop below computes as a * 3 * 4.
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, o.x, o.y, o.z});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                              reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    // The element buffer binding is stored in the vertex array, so this must happen while vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    indexCount = GLsizei(mesh.indices.size());
    // An attribute pointer captures the array buffer bound at the time of the call, so the
    // instance buffer has to replace the vertex buffer before BindInstances runs.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    BindInstances(0);
    glBindVertexArray(0);
}

// Moves the instance attributes to a batch's first instance, as OpenGL 3.3 has no draw call with a
// base instance. The mesh's vertex array and the instance buffer must both be bound. For first = 2
// the base is 2 * 160 = 320 bytes, so attribute 7, the fifth vec4, starts at 320 + 64 = 384.
void GpuMesh::BindInstances(uint32_t first) const {
    const auto stride = GLsizei(sizeof(MeshInstance));
    const size_t base = size_t(first) * sizeof(MeshInstance);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

// GpuMesh has no destructor, so its owner must call this before dropping it. Zeroing the fields
// afterwards lets Upload start afresh and makes a second call harmless, since OpenGL ignores name
// 0 in deletions.
void GpuMesh::Release() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    *this = {};
}

Gpu::Gpu()
    : meshProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      shadowProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment),
      skyProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      lineProgram("line", shaders::kLineVertex, shaders::kLineFragment),
      uiProgram("interface", shaders::kUiVertex, shaders::kUiFragment),
      billboardProgram("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment) {
    // The instance buffer must exist before the primitives are uploaded, because their vertex
    // arrays record it.
    glGenBuffers(1, &instanceBuffer);
    // The array index is the PrimitiveMesh value, and CollectMeshes looks primitives up the same
    // way.
    for (size_t i = 0; i < primitives.size(); ++i)
        primitives[i].Upload(MakePrimitive(PrimitiveMesh(i)), instanceBuffer);

    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    // Each line end is seven floats, x y z then r g b a, so the stride is 28 bytes and the colour
    // starts at byte 12. DrawLines must fill the buffer in this order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertices);
    glGenBuffers(1, &uiIndices);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
    const auto uiStride = GLsizei(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));

    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardCorners);
    glGenBuffers(1, &billboardInstances);
    glBindVertexArray(billboardVao);
    // Two triangles covering the square from -1 to 1; these six corners are shared by all
    // billboards, while attributes 1 and 2 advance per billboard.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, billboardCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances);
    // Attribute 1 reads the first four floats of a Billboard as one vec4 and attribute 2 its
    // colour, so the struct must stay eight floats without padding.
    static_assert(sizeof(Billboard) == 8 * sizeof(float));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(offsetof(Billboard, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture);
    // shadowMapSize starts at 0, so this first call allocates storage, which the framebuffer check
    // below depends on.
    SizeShadowMap(RenderSettings{}.shadowMapSize);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // The default minification filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of comparing a reference depth with the stored one,
    // rather than the depth itself; with linear filtering the driver may blend neighbouring
    // results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // GLES 3.0 has no "no colour buffer" framebuffer without glDrawBuffers(GL_NONE).
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &imguiVao);
    glGenBuffers(1, &imguiVertices);
    glGenBuffers(1, &imguiIndices);
    glGenTextures(1, &imguiFont);
    glBindVertexArray(imguiVao);
    glBindBuffer(GL_ARRAY_BUFFER, imguiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, imguiIndices);
    const auto imguiStride = GLsizei(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, imguiStride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, imguiStride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // ImGui packs a colour into four bytes; normalising maps 0..255 to 0..1, so the shader
    // receives floats as it does from UiVertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, imguiStride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    // One opaque white texel takes the place of an absent image, so textured shaders need no
    // separate path.
    const uint8_t white[] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Sizes outside 16..8192 are clamped, so callers should read shadowMapSize for the size really in
// use: a request for 10000 gives 8192. The texture keeps its name, so its framebuffer attachment
// stays in place when the storage is replaced.
void Gpu::SizeShadowMap(int size) {
    size = std::clamp(size, 16, 8192);
    if (size == shadowMapSize) return;
    shadowMapSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16 bits resolve the light's depth range far finer than the shader's bias, at half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
}

// Frees what the struct holds as plain names; the programs delete themselves afterwards as
// members.
Gpu::~Gpu() {
    for (auto& mesh : primitives) mesh.Release();
    for (auto& [slot, mesh] : customMeshes) mesh.gpu.Release();
    for (auto& [image, texture] : textures) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &imguiFont);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    const GLuint buffers[] = {instanceBuffer,   lineBuffer,         uiVertices,    uiIndices,
                              billboardCorners, billboardInstances, imguiVertices, imguiIndices};
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    const GLuint arrays[] = {emptyVao, lineVao, uiVao, billboardVao, imguiVao};
    glDeleteVertexArrays(GLsizei(std::size(arrays)), arrays);
}

// Returns the texture for an image, uploading it when the version or the pixel address differs
// from the last upload. Pixels edited in place are therefore picked up only if the image's version
// changes too. A null image gives the white texture.
GLuint Gpu::Texture(const Image* image, uint64_t frame) {
    if (!image) return whiteTexture;
    GpuTexture& texture = textures[image];
    // Marked before the early returns, so a cache hit also counts as use and keeps Evict away.
    texture.lastFrame = frame;
    if (texture.id && texture.version == image->version && texture.pixels == image->pixels.data())
        return texture.id;
    // The size must be exactly width * height * 4 bytes, so a 2 by 2 image needs 16; a shorter
    // buffer would make the upload read past its end.
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != size_t(image->width) * size_t(image->height) * 4)
        return whiteTexture;  // a malformed image draws as flat colour
    if (!texture.id) glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.version = image->version;
    texture.pixels = image->pixels.data();
    return texture.id;
}

// Erases entries idle for at least kEvictAfterFrames. A texture last used in frame 10 survives a
// call at frame 120 (110 idle) and goes at frame 180 (170 idle). The Image pointers serve only as
// keys here and are not followed, so the images may already be gone.
void Gpu::Evict(uint64_t frame) {
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
    for (auto it = customMeshes.begin(); it != customMeshes.end();) {
        if (frame - it->second.lastFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        it->second.gpu.Release();
        it = customMeshes.erase(it);
    }
}

}  // namespace engine
