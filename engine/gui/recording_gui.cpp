/*
 * Records the GUI calls of a pass as a list of items, and answers buttons and text fields from
 * input queued with Click and Type. BeginPass empties the list, so the items stay readable after
 * EndPass until the next pass starts. Queued input goes to the first element that matches, and
 * EndPass drops what is left.
 */
#include "engine/gui/recording_gui.h"

namespace engine {

std::vector<std::string> RecordingGui::Texts(Kind kind) const {
    std::vector<std::string> out;
    for (const Item& i : items_)
        if (i.kind == kind) out.push_back(i.text);
    return out;
}

void RecordingGui::BeginPass(Engine&) {
    items_.clear();
    fieldsThisPass_ = 0;
    ++passes_;
}

void RecordingGui::EndPass() {
    // Clicks and typing not consumed by this pass are for no element; they do not linger.
    clicks_.clear();
    hasTyped_ = false;
}

void RecordingGui::Box(const GuiRect& rect, const GuiStyle& style) {
    items_.push_back({.kind = Kind::Box, .fontSize = style.fontSize, .rect = rect});
}

void RecordingGui::BeginArea(const GuiRect& rect) {
    items_.push_back({.kind = Kind::BeginArea, .rect = rect});
}
void RecordingGui::EndArea() {
    items_.push_back({.kind = Kind::EndArea});
}
void RecordingGui::BeginHorizontal() {
    items_.push_back({.kind = Kind::BeginHorizontal});
}
void RecordingGui::EndHorizontal() {
    items_.push_back({.kind = Kind::EndHorizontal});
}
void RecordingGui::Space(float pixels) {
    items_.push_back({.kind = Kind::Space, .amount = pixels});
}

void RecordingGui::Label(std::string_view text, const GuiStyle& style) {
    items_.push_back({.kind = Kind::Label, .text = std::string(text), .fontSize = style.fontSize});
}

bool RecordingGui::Button(std::string_view text, const GuiStyle& style) {
    items_.push_back({.kind = Kind::Button, .text = std::string(text), .fontSize = style.fontSize});
    if (auto found = clicks_.find(text); found != clicks_.end()) {
        // Erased so that a second button with the same text in this pass reports no click.
        clicks_.erase(found);
        return true;
    }
    return false;
}

bool RecordingGui::TextField(std::string& text, const GuiStyle& style, float minWidth) {
    // The counter advances only while typing is pending. After Type(1, "x") the first field
    // compares 1 with 0 and the second 1 with 1, so the second takes the text.
    const bool typedHere = hasTyped_ && typedIndex_ == fieldsThisPass_++;
    if (typedHere) {
        text = typed_;
        hasTyped_ = false;
    }
    // Recorded after the replacement, so the item shows the typed text.
    items_.push_back({.kind = Kind::TextField, .text = text, .fontSize = style.fontSize, .amount = minWidth});
    return typedHere;
}

}  // namespace engine
