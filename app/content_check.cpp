/*
 * Reads the name of the first scene from game.json and checks a whole content folder without
 * starting the game. A normal run calls the first function alone and stops on its exception. The
 * check calls it too, but turns the exception into one printed line and goes on to load everything
 * else, so one pass shows the errors of many files. The failure count gathered on the way decides
 * the exit code.
 */
#include "app/content_check.h"

#include <stdexcept>

#include "engine/content/content_database.h"
#include "engine/content/content_error.h"
#include "engine/content/content_path.h"
#include "engine/content/json_text.h"
#include "engine/core/json.h"

namespace app {

std::string ReadFirstScene(const std::filesystem::path& contentRoot) {
    const std::string game = (contentRoot / "game.json").string();
    engine::Json doc;
    try {
        // ContentError is rethrown as a runtime_error with a hint added, so a missing or malformed
        // game.json also says why the folder needs it.
        doc = engine::ParseJsonText(engine::ReadTextFile(game, game), game);
    } catch (const engine::ContentError& e) {
        throw std::runtime_error(std::string(e.what()) + " (the content folder needs it to name the first scene)");
    }
    // The order matters: contains() must pass before the non-const operator[], which would insert
    // a null for a missing key.
    if (!doc.is_object() || !doc.contains("firstScene") || !doc["firstScene"].is_string())
        throw std::runtime_error(game + " must be an object with \"firstScene\": the name of the first scene");
    return doc["firstScene"].get<std::string>();
}

int CheckContent(const std::filesystem::path& root, std::ostream& out) {
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as no folder instead of
    // throwing.
    if (!std::filesystem::is_directory(root, error)) {
        out << root.string() << ": not a content folder\n";
        return 1;
    }
    int failures = 0;
    auto fail = [&](const std::string& message) {
        out << message << '\n';
        ++failures;
    };
    // A folder without game.json can pass the check, while a run of the game needs the file.
    if (std::filesystem::exists(root / "game.json")) {
        try {
            // Only an exception matters here, the resolved path is dropped. The scene's own
            // contents are left to LoadAll.
            engine::ResolveContentPath(root, engine::ContentDatabase::ScenePath(ReadFirstScene(root)));
        } catch (const std::exception& e) {
            fail(std::string("game.json: ") + e.what());
        }
    }
    // One database, as in a run: a template or asset that loads is shared by the files loaded after it.
    engine::ContentDatabase database(root);
    // Each call of fail prints at once and raises the same counter as a game.json error.
    const size_t files = database.LoadAll(fail);
    if (failures == 0)
        out << "content OK: " << files << " files in " << root.string() << '\n';
    else
        out << failures << (failures == 1 ? " file" : " files") << " with errors in " << root.string() << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace app
