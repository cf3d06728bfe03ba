#pragma once
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/gui/gui_pass.h"
#include "engine/ui/input_dispatcher.h"
#include "framework/links/link.h"
#include "game/phases/sample_gui_window.h"
#include "game/services/level_interfaces.h"
#include "game/services/money.h"
#include "game/ui/span.h"

namespace Client {

// A full-screen window to jump to any level and add or take coins, and, when the level has one, to try the
// bar meter. While it is open the screen interface takes no input.
class GameDebugWindow final : public engine::Component, public engine::IGuiDrawer {
public:
    static constexpr float kTopGap = 100;
    static constexpr std::array<int32_t, 4> kMoneySteps{1, 10, 100, 1000};

    engine::Ref<Span> _barMeter;  // optional

    static void Reflect(engine::FieldList<GameDebugWindow>& f) { f.Add("_barMeter", &GameDebugWindow::_barMeter); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGui(engine::Gui& gui) override;
    void Show() {}

    int32_t level() const { return _level; }
    bool addsMoney() const { return _moneyOperation; }

private:
    void DrawGui();
    void LevelDraw();
    void MoneyDraw();
    void BarMeterDraw();
    // The zero-based index "Load Level" asks for with the one-based number typed.
    static int32_t LevelIndexOf(int32_t levelNumber);

    SampleGuiWindow _window;
    Kestrum::Link<IDebugLevelLoader> _debugLevelLoader;
    Kestrum::Link<ILevelLoader> _levelLoader;
    Kestrum::Link<IGameLevel> _gameLevel;
    Kestrum::Link<Money> _money;
    engine::InputDispatcher* _eventSystem = nullptr;  // an engine service: lives as long as the engine
    int32_t _level = 1;
    bool _moneyOperation = true;
};

// Opens and closes the debug window's object with F3, in a run with DebugMode only.
class DebugWindowKey final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _window;

    static void Reflect(engine::FieldList<DebugWindowKey>& f) { f.Add("_window", &DebugWindowKey::_window); }

    void Update() override;
};

}  // namespace Client
