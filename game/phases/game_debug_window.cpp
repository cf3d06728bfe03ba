#include "game/phases/game_debug_window.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/links/injector.h"
#include "game/phases/debug_mode.h"

namespace Client {

void GameDebugWindow::Awake() {
    IInjector& injector = Kestrum::InjectorOf(sceneObject());
    _levelLoader = injector.GetExternalLink<ILevelLoader>();
    _money = injector.GetExternalLink<Money>();
    _debugLevelLoader = injector.GetExternalLink<IDebugLevelLoader>();
    _gameLevel = injector.GetExternalLink<IGameLevel>();
}

void GameDebugWindow::OnEnable() {
    engine::Join<engine::GuiPass>(*this);
    _eventSystem = engine().Find<engine::InputDispatcher>();
    if (_eventSystem) _eventSystem->SetEnabled(false);
    _level = _gameLevel->currentNumber();
}

void GameDebugWindow::OnDisable() {
    engine::Leave<engine::GuiPass>(*this);
    if (_eventSystem) _eventSystem->SetEnabled(true);
}

void GameDebugWindow::OnGui(engine::Gui& gui) {
    _window.OnGui(gui, [this] { DrawGui(); });
}

void GameDebugWindow::DrawGui() {
    _window.Space(kTopGap);
    LevelDraw();
    MoneyDraw();
    BarMeterDraw();
    if (_window.Button("Close")) sceneObject().SetActive(false);
}

void GameDebugWindow::LevelDraw() {
    _window.BeginRow();
    const bool load = _window.Button("Load Level");
    _level = _window.IntField("", _level);
    _window.EndRow();
    if (load) _debugLevelLoader->LoadLevel(LevelIndexOf(_level));
}

int32_t GameDebugWindow::LevelIndexOf(int32_t levelNumber) {
    // The lowest number has no index below it: it asks for the lowest index, which loads nothing either.
    return levelNumber == INT32_MIN ? INT32_MIN : levelNumber - 1;
}

void GameDebugWindow::MoneyDraw() {
    _window.BeginRow();
    _window.Label("Add Money");
    if (_window.Button(_moneyOperation ? "+" : "-")) _moneyOperation = !_moneyOperation;
    for (int32_t step : kMoneySteps) {
        const std::string text = _moneyOperation ? fmt::format(" {}", step) : fmt::format("-{}", step);
        // Writes the amount directly, past Add and Take, but saturates rather than wrapping.
        if (_window.Button(text))
            _money->SetAmount(Money::SaturatingSum(_money->amount(), _moneyOperation ? step : -step));
    }
    _window.EndRow();
}

void GameDebugWindow::BarMeterDraw() {
    if (!_barMeter) return;
    // Closes the window first, so the screen takes the tap that stops the meter.
    if (!_window.Button("Bar Meter")) return;
    sceneObject().SetActive(false);
    _barMeter->Show();
    _barMeter->Play();
}

void DebugWindowKey::Update() {
    // The key first: looking the debug mode up among the services costs more than reading a key.
    if (!engine().input().GetKeyDown(engine::Key::F3) || !engine().Find<DebugMode>()) return;
    _window->SetActive(!_window->activeSelf());
}

}  // namespace Client

KESTRUM_REGISTER(Client::GameDebugWindow, engine::Component, "GameDebugWindow")
KESTRUM_REGISTER(Client::DebugWindowKey, engine::Component, "DebugWindowKey")
