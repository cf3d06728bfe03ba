/*
 * Draws the blended layers that go over the solid world: camera-facing billboards, debug lines and
 * interface lists. Each pass streams its data into a buffer of Gpu, blends by alpha and keeps
 * depth writes off while drawing. Each turns depth writes back on before it returns, because a
 * later depth clear would otherwise have no effect. Billboards and lines enable the depth test
 * themselves, while DrawUi takes whatever the caller has set.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/gpu.h"

namespace engine {

// Draws all billboards in one instanced call, in the order given; nothing is sorted by distance
// here. The camera's right and up vectors go to the shader so that the squares can face the
// viewer.
void Gpu::DrawBillboards(const FrameView& view, const std::vector<Billboard>& billboards) {
    if (billboards.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Billboards are still hidden by nearer solid objects, but write no depth, so one does not cut
    // out another behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    billboardProgram.Use();
    billboardProgram.Set("uViewProjection", view.viewProjection);
    billboardProgram.Set("uCameraRight", view.cameraRight);
    billboardProgram.Set("uCameraUp", view.cameraUp);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboards.size() * sizeof(Billboard)), billboards.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(billboards.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Gpu::DrawLines(const FrameView& view, const std::vector<DebugLine>& lines) {
    if (lines.empty()) return;
    // The vector belongs to Gpu and is only cleared, so its capacity is reused from frame to
    // frame.
    lineVertices.clear();
    for (const DebugLine& line : lines) {
        for (const glm::vec3& p : {line.from, line.to})
            lineVertices.insert(lineVertices.end(),
                                {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lineProgram.Use();
    lineProgram.Set("uViewProjection", view.viewProjection);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVertices.size() * sizeof(float)), lineVertices.data(),
                 GL_STREAM_DRAW);
    // The count is in vertices, two per line: 3 lines give 6 vertices and 42 floats.
    glDrawArrays(GL_LINES, 0, GLsizei(lines.size() * 2));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws one space of a list, so a list holding several canvases is passed in once per canvas with
// a different transform. The depth test must be set by the caller: on for canvases in the world,
// off for the screen. Returns 0 if the list is empty, has nothing in this space or is malformed.
size_t Gpu::DrawUi(const UiDrawList& list, const glm::mat4& transform, uint64_t frame, int32_t space) {
    if (list.commands.empty() || list.vertices.empty()) return 0;
    if (std::none_of(list.commands.begin(), list.commands.end(), [&](const UiDrawCommand& c) { return c.space == space; }))
        return 0;
    // Indices or commands past the lists are the interface's bug; drawing them would read garbage.
    bool valid = std::all_of(list.indices.begin(), list.indices.end(),
                             [&](uint32_t i) { return i < list.vertices.size(); }) &&
                 std::all_of(list.commands.begin(), list.commands.end(), [&](const UiDrawCommand& c) {
                     // Widening to size_t before adding keeps large values from wrapping round to
                     // a small sum. With 10 indices, a command starting at 6 with 6 indices
                     // reaches 12 and fails. One bad command rejects the whole list, even if it
                     // belongs to another space.
                     return size_t(c.firstIndex) + c.indexCount <= list.indices.size();
                 });
    if (!valid) {
        // The flag limits the message to once per Gpu, as a broken list is likely to come back
        // each frame.
        if (!reportedBadUi)
            log::Error("an interface draw list points past its vertices or indices; it is not drawn");
        reportedBadUi = true;
        return 0;
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.Use();
    uiProgram.Set("uTransform", transform);
    uiProgram.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    size_t drawn = 0;
    for (const UiDrawCommand& command : list.commands) {
        if (command.indexCount == 0 || command.space != space) continue;
        // Looking the texture up also marks the image as used this frame, and may upload it.
        glBindTexture(GL_TEXTURE_2D, Texture(command.image, frame));
        glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(command.firstIndex) * sizeof(uint32_t)));
        ++drawn;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return drawn;
}

}  // namespace engine
