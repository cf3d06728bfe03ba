/*
 * Draws ImGui's finished triangle lists over the screen's viewport with the interface shader. The
 * font atlas is uploaded when its pixel pointer changes, then each list refills the same two
 * buffers and its commands are drawn under their own scissor rectangles. The scissor test is left
 * on, and Renderer::Render turns it off afterwards.
 */
#include <imgui.h>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/gpu.h"

namespace engine {

size_t Gpu::DrawImGui(const ImGuiFrame& gui, const FrameView& view) {
    const ImDrawData* data = gui.drawData;
    if (!data || !data->Valid || data->CmdListsCount == 0 || data->DisplaySize.x <= 0 ||
        data->DisplaySize.y <= 0)
        return 0;
    // Compares the address only, so an atlas rebuilt in the same memory would not be uploaded
    // again.
    if (gui.fontPixels && gui.fontPixels != imguiFontPixels) {
        glBindTexture(GL_TEXTURE_2D, imguiFont);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Top row first, as ImGui's texture coordinates expect: t = 0 is the first row uploaded.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gui.fontWidth, gui.fontHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     gui.fontPixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        imguiFontPixels = gui.fontPixels;
    }
    const ImVec2 pos = data->DisplayPos, size = data->DisplaySize;
    // ImGui counts rows from the top; its display fills the screen's viewport.
    uiProgram.Use();
    // Bottom and top are swapped: pos.y maps to the top edge of the viewport and pos.y + size.y to
    // the bottom.
    uiProgram.Set("uTransform", glm::ortho(pos.x, pos.x + size.x, pos.y + size.y, pos.y, -1.f, 1.f));
    uiProgram.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imguiFontPixels ? imguiFont : whiteTexture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(imguiVao);
    // Pixels per ImGui unit, which differs from 1 when the viewport and ImGui's display differ in
    // size.
    const glm::vec2 scale = glm::vec2(view.size) / glm::vec2(size.x, size.y);
    // ImDrawIdx can be configured as 16 or 32 bits, so the type follows its size.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    size_t drawn = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, imguiVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, imguiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callbacks belong to a backend we do not have; without vertex offsets each list starts at 0.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Clip rectangles count down from the top and glScissor counts up from the bottom, so
            // the lower edge comes from ClipRect.w. With a display 100 high at pos.y 0, scale 2
            // and a clip from 10 to 30, lo.y is (100 - 30) * 2 = 140 and hi.y is (100 - 10) * 2 =
            // 180: a strip 40 pixels high.
            glm::vec2 lo{(cmd.ClipRect.x - pos.x) * scale.x, (pos.y + size.y - cmd.ClipRect.w) * scale.y};
            glm::vec2 hi{(cmd.ClipRect.z - pos.x) * scale.x, (pos.y + size.y - cmd.ClipRect.y) * scale.y};
            // Skips empty rectangles; a negative width or height would be an error in glScissor.
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            glScissor(view.origin.x + GLint(lo.x), view.origin.y + GLint(lo.y), GLsizei(hi.x - lo.x),
                      GLsizei(hi.y - lo.y));
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                           reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++drawn;
        }
    }
    glBindVertexArray(0);
    return drawn;
}

}  // namespace engine
