/*
 * Draws the engine's GUI with Dear ImGui, in a context of its own. BeginPass selects that context,
 * hands it the frame's input and starts an ImGui frame; the element calls follow, and EndPass
 * builds the draw data that drawData returns. Element calls rely on the context BeginPass
 * selected, so they belong between the two. rows_ tracks the open rows to decide what goes side by
 * side, and nextId_ numbers the elements within a pass.
 */
#include "engine/gui/imgui_gui.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/gui/gui_pass.h"

namespace engine {
namespace {

constexpr float kBaseFontSize = 20;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// ImGui's own keys, by our key enumeration's values (used as indices into io.KeysDown).
constexpr std::array kKeyMap = {std::pair{ImGuiKey_Tab, Key::Tab},
                                std::pair{ImGuiKey_LeftArrow, Key::Left},
                                std::pair{ImGuiKey_RightArrow, Key::Right},
                                std::pair{ImGuiKey_UpArrow, Key::Up},
                                std::pair{ImGuiKey_DownArrow, Key::Down},
                                std::pair{ImGuiKey_Delete, Key::Delete},
                                std::pair{ImGuiKey_Backspace, Key::Backspace},
                                std::pair{ImGuiKey_Enter, Key::Return},
                                std::pair{ImGuiKey_Escape, Key::Escape},
                                std::pair{ImGuiKey_Space, Key::Space}};

}  // namespace

ImGuiGui::ImGuiGui() : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    for (auto [imguiKey, key] : kKeyMap) io.KeyMap[imguiKey] = static_cast<int>(key);
    if (!io.Fonts->AddFontFromFileTTF(kFontFile, kBaseFontSize)) io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Called for its side effect: it builds the font atlas, which must exist before the first
    // NewFrame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    skin_ = {.box = {kBaseFontSize},
             .label = {kBaseFontSize},
             .button = {kBaseFontSize},
             .textField = {kBaseFontSize}};
}

ImGuiGui::~ImGuiGui() {
    ImGui::DestroyContext(context_);
}

ImGuiGui* FindImGuiGui(Engine& engine) {
    GuiPass* pass = engine.Find<GuiPass>();
    return pass ? dynamic_cast<ImGuiGui*>(&pass->gui()) : nullptr;
}

const ImDrawData* ImGuiGui::drawData() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetDrawData();
}

ImGuiGui::FontTexture ImGuiGui::fontTexture() const {
    ImGui::SetCurrentContext(context_);
    FontTexture t;
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &t.width, &t.height);
    t.pixels = pixels;
    return t;
}

void ImGuiGui::Feed(const InputEvent& e) {
    ImGuiIO& io = ImGui::GetIO();
    // Engine points count up from the bottom, ImGui's down from the top: on a screen 600 high, y
    // 100 becomes 500. BeginPass sets screenSize_ before feeding events for this reason.
    const ImVec2 at{e.position.x, screenSize_.y - e.position.y};
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            io.MousePos = at;
            io.MouseDown[0] = true;
            pressedThisPass_ = true;
            break;
        case InputEvent::Type::PointerMove:
            io.MousePos = at;
            break;
        case InputEvent::Type::PointerUp:
            io.MousePos = at;
            // ImGui samples the button once per pass: a press it has not seen yet is released in the next
            // pass.
            if (pressedThisPass_)
                releaseNextPass_ = true;
            else
                io.MouseDown[0] = false;
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            const auto index = static_cast<size_t>(e.key);
            if (index < std::size(io.KeysDown)) io.KeysDown[index] = e.type == InputEvent::Type::KeyDown;
            break;
        }
        case InputEvent::Type::Text:
            io.AddInputCharacter(static_cast<unsigned int>(e.character));
            break;
        default:
            break;
    }
}

void ImGuiGui::BeginPass(Engine& engine) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    screenSize_ = engine.input().screenSize();
    io.DisplaySize = {screenSize_.x, screenSize_.y};
    const float dt = engine.time().unscaledDeltaTime;
    // ImGui requires a positive time step, so a frame with no elapsed time counts as a sixtieth of
    // a second.
    io.DeltaTime = dt > 0 ? dt : 1.f / 60;
    // The delayed release comes before the new events, so a fresh press among them still leaves
    // the button down for NewFrame.
    if (releaseNextPass_) {
        io.MouseDown[0] = false;
        releaseNextPass_ = false;
    }
    pressedThisPass_ = false;
    for (const InputEvent& e : engine.input().frameEvents()) Feed(e);
    ImGui::NewFrame();
    rows_.clear();
    // Counting restarts each pass, so an element keeps its id, and with it ImGui's focus and press
    // state, as long as the same calls come before it.
    nextId_ = 0;
}

void ImGuiGui::EndPass() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
}

void ImGuiGui::Box(const GuiRect& rect, const GuiStyle&) {
    // The rectangle's top edge in ImGui's coordinates: on a screen 600 high, a box at y 100 with
    // height 50 spans 450 to 500.
    const ImVec2 min{rect.position.x, screenSize_.y - rect.position.y - rect.size.y};
    const ImVec2 max{min.x + rect.size.x, min.y + rect.size.y};
    // This list lies behind all windows, and areas have no background of their own, so boxes show
    // through beneath their elements.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_WindowBg));
    list->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border));
}

void ImGuiGui::BeginArea(const GuiRect& rect) {
    ImGui::SetNextWindowPos({rect.position.x, screenSize_.y - rect.position.y - rect.size.y});
    ImGui::SetNextWindowSize({rect.size.x, rect.size.y});
    ImGui::PushID(nextId_++);
    ImGui::Begin("##area", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus);
    rows_.clear();
}

void ImGuiGui::EndArea() {
    // The id was pushed on the window that was current before Begin, so it is popped after End has
    // returned to that window.
    ImGui::End();
    ImGui::PopID();
}

void ImGuiGui::BeginHorizontal() {
    PlaceInRow();  // a row inside a row sits beside the previous element
    rows_.push_back({});
    // The group makes the row a single item, so whatever follows is placed against the whole row
    // and not its last element.
    ImGui::BeginGroup();
}

void ImGuiGui::EndHorizontal() {
    ImGui::EndGroup();
    if (!rows_.empty()) rows_.pop_back();
}

void ImGuiGui::PlaceInRow() {
    if (rows_.empty()) return;
    // ImGui starts a new line for each item unless told otherwise: in a row of three, the second
    // and third get SameLine.
    if (!rows_.back().first) ImGui::SameLine();
    rows_.back().first = false;
}

void ImGuiGui::BeginElement(const GuiStyle& style) {
    PlaceInRow();
    // The font is loaded at the base size and scaled from there: a style of 30 gives 1.5. A size
    // of zero or less keeps the window's current scale.
    if (style.fontSize > 0) ImGui::SetWindowFontScale(style.fontSize / kBaseFontSize);
    // Keeps elements with the same label apart, such as the text fields, which all use one label.
    ImGui::PushID(nextId_++);
}

void ImGuiGui::EndElement() {
    ImGui::PopID();
}

void ImGuiGui::Space(float pixels) {
    const bool across = !rows_.empty();
    BeginElement({});
    ImGui::Dummy(across ? ImVec2{pixels, 1} : ImVec2{1, pixels});
    EndElement();
}

void ImGuiGui::Label(std::string_view text, const GuiStyle& style) {
    BeginElement(style);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    EndElement();
}

bool ImGuiGui::Button(std::string_view text, const GuiStyle& style) {
    BeginElement(style);
    // The copy adds the terminating null that a string_view may lack.
    const bool clicked = ImGui::Button(std::string(text).c_str());
    EndElement();
    return clicked;
}

bool ImGuiGui::TextField(std::string& text, const GuiStyle& style, float minWidth) {
    BeginElement(style);
    std::array<char, 256> buffer{};
    // The buffer starts zeroed and its last byte is never written, so the text stays terminated at
    // any length.
    std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
    const float padding = ImGui::GetStyle().FramePadding.x * 2;
    // Measured after BeginElement, so the style's font scale counts. With minWidth 100, text 130
    // wide and padding 8, the field is 138 wide.
    ImGui::SetNextItemWidth(std::max(minWidth, ImGui::CalcTextSize(buffer.data()).x + padding));
    const bool changed = ImGui::InputText("##field", buffer.data(), buffer.size());
    EndElement();
    if (changed) text = buffer.data();
    return changed;
}

}  // namespace engine
