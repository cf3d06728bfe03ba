// Loading a scene of 1,000 objects with 3,000 components (target: at most 15 ms) and copying a template of
// 50 objects (target: at most 50 us), with one and with three components per object.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace {

// Writes generated scene and template files to a temporary directory, then times the content
// database building the scene and the engine copying a template. The three component types give
// the loader numbers, vectors, text, a list and references to resolve. Object and Group produce
// the JSON, Content puts it on disk for as long as one benchmark runs, and each benchmark opens
// its own database on that directory.
struct BenchMover : engine::Component {
    float speed = 1;
    glm::vec3 direction{0, 0, 1};
    engine::Ref<engine::SceneObject> target;
    static void Reflect(engine::FieldList<BenchMover>& f) {
        f.Add("speed", &BenchMover::speed)
            .Add("direction", &BenchMover::direction)
            .Add("target", &BenchMover::target);
    }
};
struct BenchLabel : engine::Component {
    std::string text;
    int size = 12;
    static void Reflect(engine::FieldList<BenchLabel>& f) {
        f.Add("text", &BenchLabel::text).Add("size", &BenchLabel::size);
    }
};
struct BenchFollow : engine::Component {
    engine::Ref<BenchMover> leader;
    std::vector<float> weights;
    static void Reflect(engine::FieldList<BenchFollow>& f) {
        f.Add("leader", &BenchFollow::leader).Add("weights", &BenchFollow::weights);
    }
};

KESTRUM_REGISTER(BenchMover, engine::Component, "BenchMover")
KESTRUM_REGISTER(BenchLabel, engine::Component, "BenchLabel")
KESTRUM_REGISTER(BenchFollow, engine::Component, "BenchFollow")

// One to three components per object; every reference leads to the object's group root.
engine::Json Object(const std::string& name, const std::string& root, int components) {
    // The same text serves as an object reference in BenchMover and as a component reference in
    // BenchFollow. The second needs a BenchMover on the root, which holds because the mover comes
    // first in the list below.
    const std::string reference = fmt::format("@{}", root);
    const engine::Json all = {
        {{"$type", "BenchMover"}, {"speed", 2.5}, {"direction", {1, 0, 0}}, {"target", reference}},
        {{"$type", "BenchLabel"}, {"text", name}, {"size", 20}},
        {{"$type", "BenchFollow"}, {"leader", reference}, {"weights", {0.5, 0.25}}}};
    engine::Json object{{"name", name}, {"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}};
    // Takes a prefix of the list, so 1 gives only the mover and 3 gives all of them; a larger
    // count would index past its end.
    for (int c = 0; c < components; ++c) object["components"].push_back(all[c]);
    return object;
}

// A root with `size - 1` children.
engine::Json Group(int group, int size, int components) {
    // Root names differ between groups, G0 to G99 in the scene, while child names such as C1
    // repeat in each group. References therefore use the root's name alone.
    const std::string root = fmt::format("G{}", group);
    engine::Json object = Object(root, root, components);
    for (int i = 1; i < size; ++i)
        object["children"].push_back(Object(fmt::format("C{}", i), root, components));
    return object;
}

// Owns the directory and deletes it on destruction. The path depends only on the process id, so
// two instances alive at once in one process would share it, and the first to go would remove the
// other's files.
class Content {
public:
    Content()
        : root_(std::filesystem::temp_directory_path() / ("kestrum-bench-" + std::to_string(getpid()))) {
        engine::log::SetQuiet(true);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        engine::Json scene{{"objects", engine::Json::array()}};
        // 100 groups of 10 objects with 3 components each make the 1,000 objects and 3,000
        // components.
        for (int g = 0; g < 100; ++g) scene["objects"].push_back(Group(g, 10, 3));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a database reads it.
        std::ofstream(root_ / "scenes" / "Big.scene.json") << scene.dump();
        for (int components = 1; components <= 3; ++components)
            std::ofstream(root_ / "templates" / fmt::format("Fifty{}.template.json", components))
                << Group(0, 50, components).dump();
    }
    ~Content() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

void LoadSceneOf1000Objects(benchmark::State& state) {
    Content content;
    engine::ContentDatabase db(content.root());
    for (auto _ : state) {
        // The scene is local to the pass, so the time includes destroying it as well as building
        // it.
        auto scene = db.BuildScene("Big");
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

// The argument is the number of components on each of the 50 objects.
void CopyTemplateOf50Objects(benchmark::State& state) {
    Content content;
    engine::ContentDatabase db(content.root());
    // This is a reference obtained from the database, which is declared earlier and so outlives
    // both the reference and the engine.
    const engine::Template& fifty =
        db.LoadTemplate(fmt::format("templates/Fifty{}.template.json", state.range(0)));
    engine::Engine engine;
    engine.StartScene(std::make_unique<engine::Scene>("Bench"));
    // Copies are cleared in batches, outside the timing, so pausing the clock costs little per copy.
    std::vector<engine::SceneObject*> copies;
    for (auto _ : state) {
        copies.push_back(&engine.Instantiate(fifty.root(), {1, 0, 0}, glm::quat(1, 0, 0, 0)));
        if (copies.size() == 100) {
            state.PauseTiming();
            for (engine::SceneObject* copy : copies) engine.Destroy(*copy);
            engine.Step(1.f / 60);
            // Forgetting the pointers here keeps the next batch from destroying the same copies
            // again.
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(CopyTemplateOf50Objects)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
