#include "app/content_check.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/content_error.h"
#include "engine/content/content_path.h"
#include "engine/content/json_text.h"
#include "engine/core/json.h"

namespace app {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Loads one content file; throws what its load throws.
void LoadFile(engine::ContentDatabase& database, const std::string& contentPath) {
    const std::string scene = ".scene.json";
    const std::string folder = "scenes/";
    if (EndsWith(contentPath, scene)) {
        if (contentPath.rfind(folder, 0) != 0 || contentPath.find('/', folder.size()) != std::string::npos)
            throw std::runtime_error(contentPath + ": a scene lies directly in scenes/, where it is loaded by name");
        database.BuildScene(contentPath.substr(folder.size(), contentPath.size() - folder.size() - scene.size()));
    } else if (EndsWith(contentPath, ".template.json")) {
        database.LoadTemplate(contentPath);
    } else {
        database.LoadAsset(contentPath);
    }
}

}  // namespace

std::string ReadFirstScene(const std::filesystem::path& contentRoot) {
    const std::string game = (contentRoot / "game.json").string();
    engine::Json doc;
    try {
        doc = engine::ParseJsonText(engine::ReadTextFile(game, game), game);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(std::string(e.what()) + " (the content folder needs it to name the first scene)");
    }
    if (!doc.is_object() || !doc.contains("firstScene") || !doc["firstScene"].is_string())
        throw std::runtime_error(game + " must be an object with \"firstScene\": the name of the first scene");
    return doc["firstScene"].get<std::string>();
}

int CheckContent(const std::filesystem::path& root, std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        out << root.string() << ": not a content folder\n";
        return 1;
    }
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_regular_file() &&
            (EndsWith(path, ".scene.json") || EndsWith(path, ".template.json") || EndsWith(path, ".asset.json")))
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());

    int failures = 0;
    auto fail = [&](const std::string& message) {
        out << message << '\n';
        ++failures;
    };
    if (std::filesystem::exists(root / "game.json")) {
        try {
            engine::ResolveContentPath(root, engine::ContentDatabase::ScenePath(ReadFirstScene(root)));
        } catch (const std::exception& e) {
            fail(std::string("game.json: ") + e.what());
        }
    }
    // One database, as in a run: a template or asset that loads is shared by the files loaded after it.
    engine::ContentDatabase database(root);
    for (const std::string& path : paths) {
        try {
            LoadFile(database, path);
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }
    if (failures == 0)
        out << "content OK: " << paths.size() << " files in " << root.string() << '\n';
    else
        out << failures << (failures == 1 ? " file" : " files") << " with errors in " << root.string() << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace app
