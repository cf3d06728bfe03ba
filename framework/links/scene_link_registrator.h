#pragma once
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace Kestrum {

// A name asked for that no registry has published.
class KeyNotFoundError : public std::runtime_error {
public:
    explicit KeyNotFoundError(const std::string& key)
        : std::runtime_error("No link is published under the name \"" + key + "\"") {}
};

// A name published while another link already holds it.
class DuplicateKeyError : public std::runtime_error {
public:
    explicit DuplicateKeyError(const std::string& key)
        : std::runtime_error("A link is already published under the name \"" + key + "\"") {}
};

// The links every scene of one engine shares: objects published by type (first published wins) and by unique
// name. A scene component of this class publishes its authored links on creation and withdraws them when
// destroyed.
class SceneLinkRegistrator : public engine::Component {
public:
    static constexpr int kCreationPriority = -10000;

    struct NamedLink {
        std::string name;
        engine::Ref<engine::Object> link;
        static void Reflect(engine::FieldList<NamedLink>& f) {
            f.Add("name", &NamedLink::name).Add("link", &NamedLink::link);
        }
    };

    std::vector<engine::Ref<engine::Object>> _typeLinks;
    std::vector<NamedLink> _namedLinks;

    // The first published object that is a T, or null.
    template <class T>
    static T* GetLink(engine::Engine& engine) {
        SharedLinks& links = Shared(engine);
        const std::vector<Published>& list = links._sharedDependencies;
        // Loads ask for the same few types hundreds of times, and a failed cast costs much more than a
        // compare. An answer holds until the list changes: an entry never becomes a T later, and only an
        // object that is gone reads differently (null) from before.
        Answer& answer = links.AnswerFor(typeid(T));
        if (answer.version == links._version && (answer.index == kNoIndex || list[answer.index].current()))
            return static_cast<T*>(answer.link);
        answer.version = links._version;
        answer.index = kNoIndex;
        answer.link = nullptr;
        for (size_t i = 0; i < list.size(); ++i) {
            engine::Polymorphic* entry = list[i].current();
            if (!entry) continue;
            // Whether an entry is a T depends on its class alone: a class that was not is not cast again.
            const std::type_info& type = typeid(*entry);
            if (std::find(answer.notA.begin(), answer.notA.end(), &type) != answer.notA.end()) continue;
            if (auto* t = dynamic_cast<T*>(entry)) {
                answer.index = i;
                answer.link = t;
                return t;
            }
            answer.notA.push_back(&type);
        }
        return nullptr;
    }
    // The object published under `name` if it is a T, else null; throws KeyNotFoundError for an unknown name.
    template <class T>
    static T* GetNamedLink(engine::Engine& engine, const std::string& name) {
        return dynamic_cast<T*>(FindNamed(engine, name));
    }
    static void AddLink(engine::Engine& engine, engine::Polymorphic* value);
    static void DelLink(engine::Engine& engine, const engine::Polymorphic* value);
    // Throws DuplicateKeyError, leaving the map unchanged, when the name is taken.
    static void AddNamedLink(engine::Engine& engine, const std::string& name, engine::Polymorphic* link);
    static void DelNamedLink(engine::Engine& engine, const std::string& name);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::FieldList<SceneLinkRegistrator>& f) {
        f.Add("_typeLinks", &SceneLinkRegistrator::_typeLinks)
            .Add("_namedLinks", &SceneLinkRegistrator::_namedLinks);
    }

private:
    // A published object; an engine object reads as null once destroyed, so a stale entry is never handed
    // out.
    struct Published {
        engine::Polymorphic* object;
        engine::Ref<engine::Object> alive;
        bool isEngineObject;
        engine::Polymorphic* current() const { return isEngineObject && !alive ? nullptr : object; }
    };
    static constexpr size_t kNoIndex = ~size_t{0};
    // What GetLink found for one type, and in which version of the list.
    struct Answer {
        const std::type_info* type;
        uint64_t version = ~uint64_t{0};
        size_t index = kNoIndex;                    // of the entry found, or none
        void* link = nullptr;                       // that entry as the type asked for
        std::vector<const std::type_info*> notA{};  // classes of entries met that are not the type asked for
    };
    // The published links of one engine.
    struct SharedLinks final : engine::Polymorphic {
        SharedLinks() {
            _sharedDependencies.reserve(16);
            _sharedNamedLinks.reserve(4);
        }
        // Names are compared by address first, as the engine finds its services.
        Answer& AnswerFor(const std::type_info& type) {
            for (Answer& a : _answers)
                if (a.type->name() == type.name()) return a;
            for (Answer& a : _answers)
                if (*a.type == type) return a;
            return _answers.emplace_back(Answer{&type});
        }
        std::vector<Published> _sharedDependencies;
        uint64_t _version = 0;  // grows with every change of _sharedDependencies
        std::vector<Answer> _answers;
        std::unordered_map<std::string, Published> _sharedNamedLinks;
    };
    static SharedLinks& Shared(engine::Engine& engine) { return engine.Singleton<SharedLinks>(); }
    static Published Publish(engine::Polymorphic* value);
    static engine::Polymorphic* FindNamed(engine::Engine& engine, const std::string& name);

    // What this registry published, so destruction withdraws exactly that, even after a target died
    // or a duplicate name ended the creation step.
    std::vector<engine::Polymorphic*> _publishedTypeLinks;
    std::vector<std::string> _publishedNames;
};

}  // namespace Kestrum
