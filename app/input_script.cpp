#include "app/input_script.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/json_text.h"
#include "engine/core/log.h"

namespace app {
namespace {

using Json = engine::Json;
using Type = engine::InputEvent::Type;

constexpr glm::vec2 kScreenCentre{540, 960};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

glm::vec2 ReadPoint(const Json& j, const std::string& where, const char* key) {
    auto coordinate = [](const Json& c) { return c.is_number() && std::abs(c.get<double>()) <= 1e6; };
    if (!j.is_array() || j.size() != 2 || !coordinate(j[0]) || !coordinate(j[1]))
        Fail(where, std::string("\"") + key + "\" must be [x, y], each within +-1000000");
    return {j[0].get<float>(), j[1].get<float>()};
}

int ReadFrames(const Json& e, const std::string& where) {
    if (!e.contains("frames")) return 1;
    const Json& f = e["frames"];
    if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 1'000'000)
        Fail(where, "\"frames\" must be a whole number from 1 to 1000000");
    return f.get<int>();
}

ScriptAction ReadAction(const Json& e, const std::string& where) {
    if (!e.is_object()) Fail(where, "an event must be an object");
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
        Fail(where, "\"frame\" must be a whole number of 0 or more");
    static const std::vector<std::string> kActions = {"click", "tap", "key", "joystick", "swipe", "pointer",
                                                      "focus", "quit"};
    static const std::vector<std::string> kExtras = {"frame", "frames", "at"};
    std::string action;
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find(kActions.begin(), kActions.end(), it.key()) != kActions.end()) {
            if (!action.empty()) Fail(where, "has two actions, \"" + action + "\" and \"" + it.key() + "\"");
            action = it.key();
        } else if (std::find(kExtras.begin(), kExtras.end(), it.key()) == kExtras.end()) {
            Fail(where, "unknown key \"" + it.key() + "\"");
        }
    }
    if (action.empty()) Fail(where, "has no action (click, tap, key, joystick, swipe, pointer, focus or quit)");
    ScriptAction a;
    a.frame = e["frame"].get<uint64_t>();
    const Json& v = e[action];
    if (action == "click") {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(where, "\"click\" must name a button");
        a.kind = ScriptAction::Kind::Click;
        a.target = v.get<std::string>();
    } else if (action == "tap") {
        a.kind = ScriptAction::Kind::Tap;
        if (v.is_boolean() && v.get<bool>())
            a.point = kScreenCentre;
        else if (v.is_array())
            a.point = ReadPoint(v, where, "tap");
        else
            Fail(where, "\"tap\" must be [x, y] or true");
    } else if (action == "key") {
        if (!v.is_string()) Fail(where, "\"key\" must name a key");
        const auto key = engine::KeyFromName(v.get<std::string>());
        if (!key) Fail(where, "unknown key \"" + v.get<std::string>() + "\"");
        a.kind = ScriptAction::Kind::Key;
        a.key = *key;
    } else if (action == "joystick") {
        a.kind = ScriptAction::Kind::Joystick;
        a.point = ReadPoint(v, where, "joystick");
        a.frames = ReadFrames(e, where);
    } else if (action == "swipe") {
        a.kind = ScriptAction::Kind::Swipe;
        a.point = ReadPoint(v, where, "swipe");
        a.frames = ReadFrames(e, where);
        if (e.contains("at")) a.at = ReadPoint(e["at"], where, "at");
    } else if (action == "pointer") {
        a.kind = ScriptAction::Kind::Pointer;
        const std::string phase = v.is_string() ? v.get<std::string>() : "";
        if (phase == "down") a.pointer = Type::PointerDown;
        else if (phase == "move") a.pointer = Type::PointerMove;
        else if (phase == "up") a.pointer = Type::PointerUp;
        else Fail(where, "\"pointer\" must be \"down\", \"move\" or \"up\"");
        if (!e.contains("at")) Fail(where, "\"pointer\" needs \"at\": [x, y]");
        a.point = ReadPoint(e["at"], where, "at");
    } else if (action == "focus") {
        if (!v.is_boolean()) Fail(where, "\"focus\" must be true or false");
        a.kind = ScriptAction::Kind::Focus;
        a.focused = v.get<bool>();
    } else {
        if (!v.is_boolean() || !v.get<bool>()) Fail(where, "\"quit\" must be true");
        a.kind = ScriptAction::Kind::Quit;
    }
    return a;
}

}  // namespace

std::vector<ScriptAction> ReadInputScript(const std::string& path) {
    std::string text;
    try {
        text = engine::ReadTextFile(path, "input script " + path);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(e.what());
    }
    return ReadInputScriptText(text, "input script " + path);
}

std::vector<ScriptAction> ReadInputScriptText(std::string_view text, const std::string& origin) {
    engine::Json doc;
    try {
        doc = engine::ParseJsonText(text, origin);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(e.what());
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(origin + " must be an object with an \"events\" array");
    std::vector<ScriptAction> actions;
    for (size_t i = 0; i < doc["events"].size(); ++i)
        actions.push_back(ReadAction(doc["events"][i], origin + ", event " + std::to_string(i)));
    return actions;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptAction> actions, ScriptTargets targets)
    : targets_(std::move(targets)) {
    for (auto& a : actions) actions_.emplace(std::max<uint64_t>(a.frame, 1), std::move(a));
}

void InputScriptPlayer::Feed(uint64_t frame, engine::Input& input) {
    for (auto [it, end] = pending_.equal_range(frame); it != end; ++it) input.Push(it->second);
    pending_.erase(frame);
    for (auto [it, end] = actions_.equal_range(frame); it != end; ++it) Start(it->second, frame, input);
}

void InputScriptPlayer::Start(const ScriptAction& a, uint64_t frame, engine::Input& input) {
    auto pointer = [](Type type, glm::vec2 at) { return engine::InputEvent{.type = type, .position = at}; };
    switch (a.kind) {
        case ScriptAction::Kind::Click: {
            const auto centre = targets_.buttonCentre ? targets_.buttonCentre(a.target) : std::nullopt;
            if (!centre) {
                engine::log::Error("scripted click at frame {}: no active button named \"{}\"", frame, a.target);
                return;
            }
            input.Push(pointer(Type::PointerDown, *centre));
            input.Push(pointer(Type::PointerUp, *centre));
            return;
        }
        case ScriptAction::Kind::Tap:
            input.Push(pointer(Type::PointerDown, a.point));
            Later(frame + 1, pointer(Type::PointerUp, a.point));
            return;
        case ScriptAction::Kind::Key:
            input.Push({.type = Type::KeyDown, .key = a.key});
            Later(frame + 1, {.type = Type::KeyUp, .key = a.key});
            return;
        case ScriptAction::Kind::Joystick: {
            const auto area = targets_.joystick ? targets_.joystick() : std::nullopt;
            if (!area) {
                engine::log::Error("scripted joystick at frame {}: no active joystick", frame);
                return;
            }
            const glm::vec2 held = area->centre + a.point * area->radius;
            input.Push(pointer(Type::PointerDown, area->centre));
            Later(frame + 1, pointer(Type::PointerMove, held));
            Later(frame + 1 + a.frames, pointer(Type::PointerUp, held));
            return;
        }
        case ScriptAction::Kind::Swipe: {
            const glm::vec2 start = a.at.value_or(kScreenCentre);
            input.Push(pointer(Type::PointerDown, start));
            for (int i = 1; i <= a.frames; ++i)
                Later(frame + i, pointer(Type::PointerMove, start + a.point * (static_cast<float>(i) / a.frames)));
            Later(frame + a.frames, pointer(Type::PointerUp, start + a.point));
            return;
        }
        case ScriptAction::Kind::Pointer: input.Push(pointer(a.pointer, a.point)); return;
        case ScriptAction::Kind::Focus: input.Push({.type = Type::Focus, .focused = a.focused}); return;
        case ScriptAction::Kind::Quit: input.Push({.type = Type::Quit}); return;
    }
}

}  // namespace app
