/*
 * Draws the shadow map, the sky and the meshes with OpenGL, from the batches and per-instance data
 * held in Gpu. DrawShadowMap uploads the instances, and DrawMeshes reads the same buffer and
 * samples the finished shadow map, so the shadow pass comes first in a frame. DrawSky neither
 * tests nor writes depth: it covers whatever is already on screen, so it belongs before the
 * meshes. GL state carries over between the passes, which is why each one sets the depth, culling
 * and blending it depends on.
 */
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gpu.h"

namespace engine {

namespace {

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Gives the buffer new storage on each call, so the driver need not wait for draws still reading
// the old contents. Batches index into this one buffer by their first instance.
void Gpu::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
}

// Leaves framebuffer 0 bound but the viewport at the shadow map's size, so the screen passes need
// their own viewport set afterwards.
void Gpu::DrawShadowMap(const FrameView& view) {
    UploadInstances();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    // The scissor box clips glClear as well as drawing, and a leftover one would keep old depths
    // in part of the map.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces: thin and open shapes (planes) cast shadows too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so lit surfaces do not
    // shadow themselves. The mesh shader subtracts a small bias on top of this.
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram.Use();
    shadowProgram.Set("uLightViewProjection", view.lightViewProjection);
    for (const MeshBatch& batch : batches) {
        if (!batch.castShadows || batch.transparent) continue;
        glBindVertexArray(batch.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The instanced draw call takes no first instance, so the batch's start in the shared
        // buffer is passed here.
        batch.mesh->BindInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Gpu::DrawSky(const glm::mat4& inverseViewProjection, const RenderSettings& settings) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram.Use();
    skyProgram.Set("uInverseViewProjection", inverseViewProjection);
    skyProgram.Set("uSkyTop", Rgb(settings.skyTop));
    skyProgram.Set("uSkyHorizon", Rgb(settings.skyHorizon));
    skyProgram.Set("uSkyBottom", Rgb(settings.skyBottom));
    glBindVertexArray(emptyVao);
    // No vertex buffer is read: vertex numbers 0, 1 and 2 become the corners (-1,-1), (3,-1) and
    // (-1,3), which cover the screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Gpu::DrawMeshes(const FrameView& view, const RenderSettings& settings) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from outside, as a left-handed screen shows them
    meshProgram.Use();
    meshProgram.Set("uViewProjection", view.viewProjection);
    meshProgram.Set("uLightViewProjection", view.lightViewProjection);
    meshProgram.Set("uToLight", view.toLight);
    meshProgram.Set("uLightColor", view.lightColor);
    meshProgram.Set("uShadowStrength", view.shadowStrength);
    meshProgram.Set("uSkyAmbient", Rgb(settings.ambientSky));
    meshProgram.Set("uGroundAmbient", Rgb(settings.ambientGround));
    meshProgram.Set("uCameraPosition", view.cameraPosition);
    // The fog takes the horizon's colour, so distant meshes fade into the sky behind them.
    meshProgram.Set("uFogColor", Rgb(settings.skyHorizon));
    // The shader divides by end minus start. With both at 50, the end is sent as 50.001, which
    // avoids a division by zero.
    meshProgram.Set("uFogRange",
                    glm::vec2(settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1e-3f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    meshProgram.Set("uShadowMap", 0);

    // Culling, blending and depth writes come from the loops below; this sets only what differs
    // per batch. Outlines are drawn unlit.
    auto draw = [&](const MeshBatch& batch, bool outlinePass) {
        glBindVertexArray(batch.mesh->vao);
        batch.mesh->BindInstances(batch.first);
        meshProgram.Set("uLit", batch.lit && !outlinePass ? 1.f : 0.f);
        meshProgram.Set("uOutlinePass", outlinePass ? 1.f : 0.f);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
    };
    // Opaque surfaces, then their inverted hulls (front faces culled, so only the rim shows), then the
    // see-through ones over everything opaque.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    for (const MeshBatch& batch : batches)
        if (!batch.transparent) draw(batch, false);
    glCullFace(GL_FRONT);
    for (const MeshBatch& batch : batches)
        if (batch.outline && !batch.transparent) draw(batch, true);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by opaque ones but do not hide each other. They blend
    // in batch order.
    glDepthMask(GL_FALSE);
    for (const MeshBatch& batch : batches)
        if (batch.transparent) draw(batch, false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
