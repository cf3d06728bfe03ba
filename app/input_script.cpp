/*
 * Turns a JSON input script into typed actions and hands them to the engine's injector. Text
 * passes through a size limit, the JSON parser, a check of the outer shape and then a strict
 * reading of one event at a time. The first thing that does not fit throws a runtime_error, so a
 * caller gets a complete list or nothing. Scheduling is a separate last step, which leaves the
 * injector untouched when a script is refused.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/json_text.h"

namespace app {
namespace {

using Json = engine::Json;
using Type = engine::InputEvent::Type;

// Far beyond any hand-written or recorded script, and small enough that reading one costs little.
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
// A second limit beside the byte size, checked before memory is reserved for the events.
constexpr size_t kMaxScriptEvents = 100'000;
// Ten minutes at 60 frames a second: longer than any hold or swipe a level needs.
constexpr long long kMaxEventFrames = 36'000;

// Being noreturn, it lets the code after a check rely on the value being good.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

glm::vec2 ReadPoint(const Json& j, const std::string& where, const char* key) {
    // The range is tested as a double, before the narrowing to float. The type test comes first
    // because get<double>() throws on a string or an array.
    auto coordinate = [](const Json& c) { return c.is_number() && std::abs(c.get<double>()) <= 1e6; };
    if (!j.is_array() || j.size() != 2 || !coordinate(j[0]) || !coordinate(j[1]))
        Fail(where, std::string("\"") + key + "\" must be [x, y], each within +-1000000");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Without "frames" an action lasts one frame.
int ReadFrames(const Json& e, const std::string& where) {
    if (!e.contains("frames")) return 1;
    const Json& f = e["frames"];
    // A number written as 60.0 is refused, since it is not stored as an integer. An unsigned value
    // too large for long long turns negative in the conversion and fails the lower bound, so the
    // final get<int>() cannot overflow.
    if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > kMaxEventFrames)
        Fail(where, "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxEventFrames));
    return f.get<int>();
}

ScriptEvent ReadEvent(const Json& e, const std::string& where) {
    if (!e.is_object()) Fail(where, "an event must be an object");
    // The signed comparison also refuses values of 2^63 and above, which convert to negative
    // numbers.
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
        Fail(where, "\"frame\" must be a whole number of 0 or more");
    static const std::vector<std::string> kActions = {"click", "tap", "key", "joystick", "swipe", "pointer",
                                                      "focus", "quit"};
    // These keys may stand beside any action. Joystick and swipe read "frames", swipe and pointer
    // read "at".
    static const std::vector<std::string> kExtras = {"frame", "frames", "at"};
    std::string action;
    // Every key must be an action or an extra, so a misspelt key is an error and not silently
    // ignored. {"frame": 3, "tap": true, "click": "Play"} fails because the second action finds
    // the first already stored.
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find(kActions.begin(), kActions.end(), it.key()) != kActions.end()) {
            if (!action.empty()) Fail(where, "has two actions, \"" + action + "\" and \"" + it.key() + "\"");
            action = it.key();
        } else if (std::find(kExtras.begin(), kExtras.end(), it.key()) == kExtras.end()) {
            Fail(where, "unknown key \"" + it.key() + "\"");
        }
    }
    if (action.empty()) Fail(where, "has no action (click, tap, key, joystick, swipe, pointer, focus or quit)");
    // QuitAction fills the variant until a branch below replaces it. For "quit" it is already the
    // result, so that branch only validates.
    ScriptEvent event{.frame = e["frame"].get<uint64_t>(), .action = engine::QuitAction{}};
    const Json& v = e[action];
    if (action == "click") {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(where, "\"click\" must name a button");
        event.action = engine::ClickAction{v.get<std::string>()};
    } else if (action == "tap") {
        // A value of false fails both tests and ends in the error, as a number or a string does.
        if (v.is_boolean() && v.get<bool>())
            event.action = engine::TapAction{};  // the screen centre
        else if (v.is_array())
            event.action = engine::TapAction{ReadPoint(v, where, "tap")};
        else
            Fail(where, "\"tap\" must be [x, y] or true");
    } else if (action == "key") {
        if (!v.is_string()) Fail(where, "\"key\" must name a key");
        const auto key = engine::KeyFromName(v.get<std::string>());
        // KeyFromName gives an empty result for a name it does not know, so it must be tested
        // before the dereference below.
        if (!key) Fail(where, "unknown key \"" + v.get<std::string>() + "\"");
        event.action = engine::KeyAction{*key};
    } else if (action == "joystick") {
        event.action = engine::JoystickAction{ReadPoint(v, where, "joystick"), ReadFrames(e, where)};
    } else if (action == "swipe") {
        // The start point stays empty unless "at" is given.
        engine::SwipeAction swipe{ReadPoint(v, where, "swipe"), ReadFrames(e, where), std::nullopt};
        if (e.contains("at")) swipe.from = ReadPoint(e["at"], where, "at");
        event.action = swipe;
    } else if (action == "pointer") {
        // A value that is not a string becomes empty text, which matches no phase and so reaches
        // the same error as a wrong word.
        const std::string phase = v.is_string() ? v.get<std::string>() : "";
        engine::PointerAction pointer;
        if (phase == "down") pointer.phase = Type::PointerDown;
        else if (phase == "move") pointer.phase = Type::PointerMove;
        else if (phase == "up") pointer.phase = Type::PointerUp;
        else Fail(where, "\"pointer\" must be \"down\", \"move\" or \"up\"");
        // Unlike a swipe, a pointer event has no default position.
        if (!e.contains("at")) Fail(where, "\"pointer\" needs \"at\": [x, y]");
        pointer.at = ReadPoint(e["at"], where, "at");
        event.action = pointer;
    } else if (action == "focus") {
        if (!v.is_boolean()) Fail(where, "\"focus\" must be true or false");
        event.action = engine::FocusAction{v.get<bool>()};
    } else {
        if (!v.is_boolean() || !v.get<bool>()) Fail(where, "\"quit\" must be true");
    }
    return event;
}

}  // namespace

std::vector<ScriptEvent> ReadInputScript(const std::string& path) {
    std::string text;
    try {
        // The size limit goes to the reader, and the second argument is the name used in its
        // messages.
        text = engine::ReadTextFile(path, "input script " + path, kMaxScriptBytes);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(e.what());
    }
    return ReadInputScriptText(text, "input script " + path);
}

std::vector<ScriptEvent> ReadInputScriptText(std::string_view text, const std::string& origin) {
    Json doc;
    try {
        doc = engine::ParseJsonText(text, origin);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(e.what());
    }
    // An empty array is accepted and gives an empty list; a missing one is an error.
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(origin + " must be an object with an \"events\" array");
    if (doc["events"].size() > kMaxScriptEvents)
        throw std::runtime_error(origin + " has " + std::to_string(doc["events"].size()) +
                                 " events, more than the limit of " + std::to_string(kMaxScriptEvents));
    std::vector<ScriptEvent> events;
    events.reserve(doc["events"].size());
    // Events are numbered from 0 in the messages, so "event 2" is the third in the array.
    for (size_t i = 0; i < doc["events"].size(); ++i)
        events.push_back(ReadEvent(doc["events"][i], origin + ", event " + std::to_string(i)));
    return events;
}

uint64_t ScheduleInputScript(const std::vector<ScriptEvent>& events, engine::InputInjector& injector) {
    uint64_t last = 0;
    for (const ScriptEvent& e : events) {
        // Frames count from 1 here, so events written for frame 0 and frame 1 start together.
        const uint64_t frame = std::max<uint64_t>(e.frame, 1);
        injector.Schedule(frame, e.action);
        // Events need not be in order: frames 0, 10 and 5 are scheduled at 1, 10 and 5, and the
        // result is 10. A headless run without a limit uses this to end 120 frames after the last
        // action, or at frame 600 if that is later.
        last = std::max(last, frame);
    }
    return last;
}

}  // namespace app
