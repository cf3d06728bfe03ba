#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/core/json.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace engine {

class Engine;

// Loads the content below one root directory and owns every data asset and template it loads, for the life
// of the process: each is loaded once per content path and shared by reference.
//   scenes:    scenes/<Name>.scene.json, built by BuildScene("<Name>")
//   templates: *.template.json      data assets: *.asset.json
// Every failure throws ContentError naming the file, the place in it and what is wrong; whatever the failed
// load had made is dropped again, and what was loaded before stays as it was.
class ContentDatabase final : public Polymorphic {
public:
    // `engine`: the engine that owns this database, handed to the assets it loads.
    explicit ContentDatabase(std::filesystem::path root, Engine* engine = nullptr)
        : root_(std::move(root)), engine_(engine) {}
    ~ContentDatabase() override;

    const std::filesystem::path& root() const { return root_; }

    DataAsset& LoadAsset(std::string_view contentPath);
    template <class T>
    T& Load(std::string_view contentPath) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        DataAsset& asset = LoadAsset(contentPath);
        if constexpr (std::is_same_v<T, DataAsset>) {
            return asset;
        } else {
            if (auto* t = dynamic_cast<T*>(&asset)) return *t;
            throw ContentError(asset.contentPath() + ": is a " + asset.TypeName() + ", not a " +
                               TypeRegistry::NameOf(typeid(T)));
        }
    }
    // Fails for a template that includes itself, directly or through others.
    Template& LoadTemplate(std::string_view contentPath);
    // Builds (does not start) the scene of scenes/<name>.scene.json. The file is read until the scene builds:
    // later builds of it start from its parsed text.
    std::unique_ptr<Scene> BuildScene(const std::string& name);
    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".scene.json"; }
    // Loads every template and data asset below the root and builds every scene once (keeping its parsed
    // text), in path order, so that later loads read nothing from disk; each scene built is shown to `built`
    // before it is dropped. Each file that fails is handed to `failed` with its error message and the rest go
    // on; a failed file is read again when it is next asked for, and fails there as before. Returns how many
    // files it tried.
    size_t LoadAll(const std::function<void(const std::string& message)>& failed,
                   const std::function<void(const Scene& scene)>& built = {});

private:
    friend class ContentReader;

    // An asset or template by content path while a file is read; a template may still be loading when it is
    // referred to from inside itself.
    Object& Refer(std::string_view contentPath);

    struct Entry {
        std::unique_ptr<Object> object;
        bool loading = true;
    };

    // Runs one load; on failure every entry it added is dropped again.
    template <class F>
    auto Transaction(F&& load);
    Object& LoadEntry(std::string_view contentPath, bool include);
    Object& ReadAsset(const std::string& contentPath, const std::filesystem::path& file);
    Object& ReadTemplate(const std::string& contentPath, const std::filesystem::path& file);

    std::filesystem::path root_;
    Engine* engine_;
    std::unordered_map<std::string, Entry> entries_;
    // Each content path as asked for, to the entry it resolved to: a loaded entry is found again without
    // asking the file system. Entries dropped by a failed load are looked for, not trusted.
    std::map<std::string, std::string, std::less<>> resolved_;
    struct SceneText {
        std::string contentPath;
        Json document;
    };
    std::unordered_map<std::string, SceneText> scenes_;  // by scene name, those that built
    std::unique_ptr<Scene> BuildFrom(const std::string& name, const SceneText& source);
    std::vector<std::string> added_;    // entries added by the load in progress
    std::vector<std::string> loading_;  // content paths being read, outermost first
    int depth_ = 0;
};

// Builds content scenes by name for Engine::LoadScene.
class ContentSceneSource final : public SceneSource {
public:
    explicit ContentSceneSource(ContentDatabase& database) : database_(database) {}
    std::unique_ptr<Scene> Build(const std::string& name) override { return database_.BuildScene(name); }

private:
    ContentDatabase& database_;
};

// Makes `root` the engine's content: a ContentDatabase service and the scene source that reads from it.
ContentDatabase& InstallContent(Engine& engine, std::filesystem::path root);

}  // namespace engine
