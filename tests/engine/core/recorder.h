/*
 * Turns engine callbacks into text entries such as "a.Update", so that a test can compare the
 * order in which components were called. AddRecorder creates and labels a component, its callbacks
 * go through Note into Log(), and Only picks entries out by callback name. Nothing here empties
 * the log, so entries pile up until a caller clears it.
 */
#pragma once
// Test components that write every callback they get into one shared log.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"

namespace test {

// The static inside an inline function is one object for the whole program, so test sources that
// include this header share it.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public engine::Component {
public:
    std::string label = "?";
    bool throwInUpdate = false;
    engine::Ref<Recorder> partner;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the throw, so a failing update still leaves its entry.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void Ping() { Note("Ping"); }

    void Note(const std::string& what) { Log().push_back(label + "." + what); }

    static void Reflect(engine::FieldList<Recorder>& f) {
        f.Add("label", &Recorder::label).Add("partner", &Recorder::partner);
    }
    static void RegisterMessages(engine::MessageList& m) {
        m.emplace_back("Ping", [](engine::Component& c, engine::Object*) { static_cast<Recorder&>(c).Ping(); });
    }
};

class EarlyRecorder : public Recorder {
public:
    static constexpr int kCreationPriority = -100;
};

class LateRecorder : public Recorder {
public:
    static constexpr int kCreationPriority = 50;
};

// One recorder type per priority, for batches that mix many.
template <int Priority>
class RankedRecorder : public Recorder {
public:
    static constexpr int kCreationPriority = Priority;
};

template <class T = Recorder>
T& AddRecorder(engine::SceneObject& o, std::string label) {
    // The label is set only after AddComponent returns; whatever the component notes during that
    // call starts with "?.".
    T& r = o.AddComponent<T>();
    r.label = std::move(label);
    return r;
}

// Filters the log down to the entries whose callback name is one of `kinds`.
inline std::vector<std::string> Only(std::initializer_list<std::string> kinds) {
    std::vector<std::string> out;
    for (const auto& e : Log()) {
        // Cuts after the first dot: "a.Update" gives "Update", but a label "a.b" would give
        // "b.Update" and match no plain callback name.
        const std::string kind = e.substr(e.find('.') + 1);
        for (const auto& k : kinds)
            if (kind == k) out.push_back(e);
    }
    return out;
}

}  // namespace test
