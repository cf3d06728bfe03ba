#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gui/gui.h"

namespace engine {

// A GUI for tests: records what each pass drew, and lets a test click buttons by their text and type into
// text fields by their order in the pass.
class RecordingGui : public Gui {
public:
    enum class Kind {
        Box,
        BeginArea,
        EndArea,
        BeginHorizontal,
        EndHorizontal,
        Space,
        Label,
        Button,
        TextField
    };
    struct Item {
        Kind kind = Kind::Label;
        std::string text{};  // of a label, button or text field
        float fontSize = 0;
        float amount = 0;  // a space's pixels, a field's minimum width
        GuiRect rect{};    // of a box or area
    };

    explicit RecordingGui(glm::vec2 screenSize = kReferenceScreenSize) : screenSize_(screenSize) {}

    // The next pass's button with this text reports a click (once).
    void Click(std::string text) { clicks_.insert(std::move(text)); }
    // The next pass's text field number `index` (from 0) gets this content and reports a change.
    void Type(size_t index, std::string text) {
        typedIndex_ = index;
        typed_ = std::move(text);
        hasTyped_ = true;
    }
    // What the last (or current) pass drew.
    const std::vector<Item>& items() const { return items_; }
    // The texts of the items of one kind, in drawing order.
    std::vector<std::string> Texts(Kind kind) const;
    int passes() const { return passes_; }

    void BeginPass(Engine&) override;
    void EndPass() override;
    const GuiSkin& skin() const override { return skin_; }
    glm::vec2 screenSize() const override { return screenSize_; }
    void Box(const GuiRect& rect, const GuiStyle& style) override;
    void BeginArea(const GuiRect& rect) override;
    void EndArea() override;
    void BeginHorizontal() override;
    void EndHorizontal() override;
    void Space(float pixels) override;
    void Label(std::string_view text, const GuiStyle& style) override;
    bool Button(std::string_view text, const GuiStyle& style) override;
    bool TextField(std::string& text, const GuiStyle& style, float minWidth) override;

private:
    glm::vec2 screenSize_;
    GuiSkin skin_;
    std::vector<Item> items_;
    std::set<std::string, std::less<>> clicks_;
    std::string typed_;
    size_t typedIndex_ = 0;
    bool hasTyped_ = false;
    size_t fieldsThisPass_ = 0;
    int passes_ = 0;
};

}  // namespace engine
