// A full screen interface per frame: layout, pointer dispatch and the draw list, and the allocations they
// make.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace {

// Builds a synthetic screen and drives it through real engine steps, either as a steady frame or
// as a click. The steady benchmark goes through Frame, which queues a pointer event, steps the
// engine and then builds the draw list from the result. The click benchmark steps the engine
// itself and builds no draw list, so its time covers input and update alone.
engine::SceneObject& Element(engine::SceneObject& parent, const std::string& name, glm::vec2 position) {
    auto& o = parent.AddChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta({90, 60});
    return o;
}

// Three canvases holding 100 images (every fourth one filled radially), 50 labels and 10 buttons.
struct Screen {
    engine::Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this initialiser
    // uses the engine.
    engine::UiSystem& ui = engine::AddScreenInterface(engine);
    engine::UiDrawList list;
    std::vector<engine::SceneObject*> movers;

    Screen() {
        engine::log::SetQuiet(true);
        auto scene = std::make_unique<engine::Scene>("Bench");
        for (int c = 0; c < 3; ++c) {
            auto& canvas = scene->CreateObject("Canvas" + std::to_string(c));
            canvas.AddComponent<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>().SetSortOrder(c);
            canvas.AddComponent<engine::CanvasScaler>();
        }
        // Deals elements out to the canvases in turn, relying on them being the scene's first
        // three roots. It reads scene by reference, so it can't be called once the scene has been
        // moved into the engine.
        auto canvas = [&](int i) -> engine::SceneObject& { return *scene->roots()[i % 3]; };
        for (int i = 0; i < 100; ++i) {
            // A grid of ten columns and ten rows. Image 37 lands on canvas 1 at (250, -250).
            auto& o =
                Element(canvas(i), "Image" + std::to_string(i), {(i % 10) * 100 - 450, (i / 10) * 150 - 700});
            auto& image = o.AddComponent<engine::UiImage>();
            if (i % 4 == 0) {
                image.fillMethod = engine::FillMethod::Radial360;
                image.fillAmount = 0.6f;
            }
            movers.push_back(&o);
        }
        for (int i = 0; i < 50; ++i) {
            auto& o =
                Element(canvas(i), "Label" + std::to_string(i), {(i % 5) * 200 - 400, (i / 5) * 150 - 700});
            auto& label = o.AddComponent<engine::TextLabel>();
            // Multiplying by 37 varies the digits and the text length, from "Label 0" to "Label
            // 1813".
            label.text = "Label " + std::to_string(i * 37);
            label.outlineWidth = i % 2 ? 2 : 0;
        }
        for (int i = 0; i < 10; ++i) {
            auto& o = Element(canvas(i), "Button" + std::to_string(i), {i * 100 - 450, 800});
            o.AddComponent<engine::UiImage>();
            // The listener does nothing, so a click measures dispatch and not a handler's work.
            o.AddComponent<engine::Button>().onClick().AddListener([] {});
        }
        engine.StartScene(std::move(scene));
        // First layouts, glyph atlases and buffer capacities happen once, outside the measurement.
        Frame();
        Frame();
    }
    void Frame() {
        // Pushed before the step so that this same frame has a pointer event to handle, even
        // though the position never changes.
        engine.input().Push({.type = engine::InputEvent::Type::PointerMove, .position = {540, 960}});
        engine.Step(1.f / 60);
        ui.BuildDrawList(list);
    }
};

void BM_UiSteadyFrame(benchmark::State& state) {
    Screen screen;
    const bool moving = state.range(0) == 1;
    size_t allocations = 0;
    float t = 0;
    for (auto _ : state) {
        if (moving) {
            t += 1;
            // The scale cycles through ten values from 1 to 1.009, so it differs from the previous
            // frame's each time.
            for (auto* o : screen.movers) o->transform().SetLocalScale(glm::vec3(1 + 0.001f * (int(t) % 10)));
        }
        // Read after the movers are rescaled, so only what Frame allocates is counted.
        const size_t before = bench::AllocationCount();
        screen.Frame();
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(screen.list.vertices.data());
    }
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
    // The total is tested, not the average, so a single allocation in any iteration fails the run.
    if (allocations) state.SkipWithError("a steady frame allocated on the heap");
    state.counters["vertices"] = double(screen.list.vertices.size());
}
BENCHMARK(BM_UiSteadyFrame)->ArgName("moving")->Arg(0)->Arg(1);

void BM_UiClick(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        // This point is (540, 960) shifted by the first button's offset of (-450, 800). Press and
        // release are queued together, so one step receives the whole click.
        screen.engine.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {90, 1760}});
        screen.engine.input().Push({.type = engine::InputEvent::Type::PointerUp, .position = {90, 1760}});
        screen.engine.Step(1.f / 60);
    }
}
BENCHMARK(BM_UiClick);

}  // namespace

BENCHMARK_MAIN();
