/*
 * Loads data assets, templates and scenes from JSON under a root folder. Assets and templates pass
 * through LoadEntry, which serves known ones from entries_ and reads others inside a Transaction;
 * loads set off while one is being read nest in it. A failure that reaches the outermost load
 * removes the entries added since it began, so no half-read object stays behind. Of scenes only
 * the parsed text is kept, and each BuildScene makes a new Scene from it.
 */
#include "engine/content/content_database.h"

#include <algorithm>

#include "engine/content/content_path.h"
#include "engine/content/content_reader.h"
#include "engine/content/json_text.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

ContentDatabase::~ContentDatabase() = default;

// Its return type is deduced from the body, so it must stay above the methods that call it.
template <class F>
auto ContentDatabase::Transaction(F&& load) {
    ++depth_;
    try {
        auto result = load();
        // Only the outermost load may forget the list: an inner one that went well must still be
        // undone if the outer one fails later.
        if (--depth_ == 0) added_.clear();
        return result;
    } catch (...) {
        if (--depth_ == 0) {
            // Newest first: a later entry may have copied from an earlier one.
            for (auto it = added_.rbegin(); it != added_.rend(); ++it) entries_.erase(*it);
            added_.clear();
            // A path is popped only when its load succeeds, so a throw leaves its chain behind to
            // be cleared here.
            loading_.clear();
        }
        throw;
    }
}

DataAsset& ContentDatabase::LoadAsset(std::string_view contentPath) {
    if (!EndsWith(contentPath, ".asset.json"))
        throw ContentError("\"" + std::string(contentPath) + "\" is not a data asset (*.asset.json)");
    // The suffix of the file itself decides what it is, which a symbolic link may change.
    if (auto* asset = dynamic_cast<DataAsset*>(&Refer(contentPath))) return *asset;
    throw ContentError("\"" + std::string(contentPath) + "\" leads to a template, not a data asset");
}

Object& ContentDatabase::Refer(std::string_view contentPath) {
    // Without include, an entry still being read is handed out as it is, which lets references
    // close a cycle.
    return LoadEntry(contentPath, false);
}

Template& ContentDatabase::LoadTemplate(std::string_view contentPath) {
    if (!EndsWith(contentPath, ".template.json"))
        throw ContentError("\"" + std::string(contentPath) + "\" is not a template (*.template.json)");
    // Asks with include, because a template still being read has no root yet.
    if (auto* made = dynamic_cast<Template*>(&LoadEntry(contentPath, true))) return *made;
    throw ContentError("\"" + std::string(contentPath) + "\" leads to a data asset, not a template");
}

Object& ContentDatabase::LoadEntry(std::string_view contentPath, bool include) {
    // Known spellings skip the file lookup. An entry still loading goes on to the check for
    // self-inclusion, and one removed by a failed load is read again.
    if (auto known = resolved_.find(contentPath); known != resolved_.end())
        if (auto it = entries_.find(known->second); it != entries_.end() && !it->second.loading)
            return *it->second.object;
    const ContentFile found = ResolveContentPath(root_, contentPath);
    // Entries are keyed by the resolved path, so different spellings that resolve alike share one
    // object.
    resolved_.insert_or_assign(std::string(contentPath), found.contentPath);
    if (auto it = entries_.find(found.contentPath); it != entries_.end()) {
        if (include && it->second.loading) {
            // If a includes b and b includes a, loading_ holds a and b, and the message ends in "a
            // -> b -> a".
            std::string chain;
            for (const auto& p : loading_) chain += p + " -> ";
            throw ContentError(found.contentPath + ": the template includes itself: " + chain +
                               found.contentPath);
        }
        return *it->second.object;
    }
    // The lambda hands back a pointer, since Transaction keeps the result in a plain auto, which
    // would copy an object returned by reference.
    return *Transaction([&] {
        loading_.push_back(found.contentPath);
        Object* made = EndsWith(found.contentPath, ".template.json")
                           ? &ReadTemplate(found.contentPath, found.file)
                           : &ReadAsset(found.contentPath, found.file);
        // From here on the fast path above serves this entry, and templates may include it.
        entries_[found.contentPath].loading = false;
        loading_.pop_back();
        return made;
    });
}

Object& ContentDatabase::ReadAsset(const std::string& contentPath, const std::filesystem::path& file) {
    const Json doc = ParseJsonText(ReadTextFile(file.string(), contentPath), contentPath);
    ContentReader reader(*this, contentPath);
    if (!doc.is_object() || !doc.contains("$type") || !doc["$type"].is_string())
        reader.Fail("a data asset is an object {\"$type\": \"Name\", fields...}");
    const std::string name = doc["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::FindByContentName(name);
    {
        // The place covers the type checks alone; the block closes before the fields are read, so
        // their errors are not put under "$type".
        ScopedPlace place(reader, "$type");
        if (!type) reader.Fail("unknown type \"" + name + "\"");
        if (!type->IsA(TypeRegistry::Of<DataAsset>()))
            reader.Fail("type \"" + name + "\" is not a data asset");
        if (!type->create) reader.Fail("type \"" + name + "\" cannot be created from content");
    }
    std::unique_ptr<Polymorphic> made = type->create();
    // Ownership passes from made to the entry below. The cast relies on the IsA check above, as
    // asset is used without a test for null.
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    made.release();
    asset->contentPath_ = contentPath;
    asset->engine_ = engine_;
    entries_[contentPath].object.reset(asset);
    // Noted before the fields are read, so that a failure among them takes this entry out again.
    added_.push_back(contentPath);
    // Registered before its fields are read, so assets may refer to each other in a cycle.
    ReadObjectFields(*type, *asset, doc, reader, {"$type"});
    return *asset;
}

Object& ContentDatabase::ReadTemplate(const std::string& contentPath, const std::filesystem::path& file) {
    const Json doc = ParseJsonText(ReadTextFile(file.string(), contentPath), contentPath);
    auto owned = std::make_unique<Template>();
    Template& made = *owned;
    made.contentPath_ = contentPath;
    // Registered while still unfinished, so a template that includes itself is found by LoadEntry
    // and refused, not read without end.
    entries_[contentPath].object = std::move(owned);
    added_.push_back(contentPath);
    ContentReader reader(*this, contentPath);
    std::unique_ptr<SceneObject> root = reader.ReadObject(doc);
    reader.ReadFields({root.get()});
    // Set last: until the fields are read, the tree belongs to this function and goes away with it
    // on a throw.
    made.root_ = std::move(root);
    return made;
}

// The document is parsed on the first build and reused by later ones, so an edited file is not
// seen while builds succeed.
std::unique_ptr<Scene> ContentDatabase::BuildScene(const std::string& name) {
    auto text = scenes_.find(name);
    if (text == scenes_.end()) {
        ContentFile found;
        try {
            found = ResolveContentPath(root_, ScenePath(name));
        } catch (const ContentError& e) {
            throw ContentError("no scene \"" + name + "\": " + e.what());
        }
        Json doc = ParseJsonText(ReadTextFile(found.file.string(), found.contentPath), found.contentPath);
        text = scenes_.emplace(name, SceneText{found.contentPath, std::move(doc)}).first;
    }
    try {
        return BuildFrom(name, text->second);
    } catch (...) {
        scenes_.erase(text);  // read from its file again next time, so that a fix to it is seen
        throw;
    }
}

std::unique_ptr<Scene> ContentDatabase::BuildFrom(const std::string& name, const SceneText& source) {
    // Assets and templates first loaded for this scene belong to its transaction and go if it
    // fails; those loaded earlier stay.
    return Transaction([&] {
        const Json& doc = source.document;
        ContentReader reader(*this, source.contentPath);
        if (!doc.is_object()) reader.Fail("a scene is an object {\"objects\": [...]}");
        // Checked before anything is built, so a misspelt "objects" is reported and does not pass
        // for an empty scene.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") {
                ScopedPlace place(reader, it.key());
                reader.Fail("unknown key \"" + it.key() + "\"; a scene has only \"objects\"");
            }
        auto scene = std::make_unique<Scene>(name);
        if (doc.contains("objects")) {
            ScopedPlace place(reader, "objects");
            const Json& objects = doc["objects"];
            if (!objects.is_array()) reader.Fail("expected an array of objects");
            for (size_t i = 0; i < objects.size(); ++i) {
                ScopedPlace index(reader, std::to_string(i));
                scene->AddRoot(reader.ReadObject(objects[i]));
            }
        }
        // Fields wait until all roots are built and are then read in one call. The scene owns the
        // objects, so plain pointers do for its length.
        std::vector<SceneObject*> roots;
        for (const auto& root : scene->roots()) roots.push_back(root.get());
        reader.ReadFields(std::move(roots));
        return scene;
    });
}

// Tries every content file and goes on after a failure, passing its message to failed, which must
// be callable; built may be empty. The count returned includes files that failed.
size_t ContentDatabase::LoadAll(const std::function<void(const std::string& message)>& failed,
                                const std::function<void(const Scene& scene)>& built) {
    const std::string_view scene = ".scene.json";
    const std::string_view folder = "scenes/";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        // The generic form has forward slashes on every platform, as the "scenes/" test below
        // needs.
        const std::string path = entry.path().lexically_relative(root_).generic_string();
        if (entry.is_regular_file() &&
            (EndsWith(path, scene) || EndsWith(path, ".template.json") || EndsWith(path, ".asset.json")))
            paths.push_back(path);
    }
    // Directory order is unspecified; sorting gives the same order of loads and messages on each
    // run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        try {
            if (EndsWith(path, scene)) {
                if (!path.starts_with(folder) || path.find('/', folder.size()) != std::string::npos)
                    throw ContentError(path + ": a scene lies directly in scenes/, where it is loaded by name");
                // Cuts folder and suffix: "scenes/town.scene.json" has 22 characters, less 7 and
                // 11 leaves the 4 of "town".
                const auto made = BuildScene(path.substr(folder.size(), path.size() - folder.size() - scene.size()));
                if (built) built(*made);
            } else if (EndsWith(path, ".template.json")) {
                LoadTemplate(path);
            } else {
                LoadAsset(path);
            }
        } catch (const std::exception& e) {
            failed(e.what());
        }
    }
    return paths.size();
}

ContentDatabase& InstallContent(Engine& engine, std::filesystem::path root) {
    // Added first, because the scene source is built on a reference to the database the engine now
    // holds.
    ContentDatabase& database = engine.Add(std::make_unique<ContentDatabase>(std::move(root), &engine));
    engine.SetSceneSource(std::make_unique<ContentSceneSource>(database));
    return database;
}

}  // namespace engine
