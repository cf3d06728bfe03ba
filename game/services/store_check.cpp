/*
 * Compares what the settings store holds with what the running game holds and collects the
 * differences as lines of text. CheckStore compares level and money as integers, then hands over
 * to CompareSkins; all of them append to one list, which becomes the returned JSON. A part of the
 * game that is not found is skipped rather than reported.
 */
#include "game/services/store_check.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/settings/settings_store.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/character_report.h"
#include "game/characters/player_character.h"
#include "game/services/init_service.h"
#include "game/services/player_skins_model.h"
#include "game/services/stored_record.h"

namespace Client {
namespace {

using Kestrum::SceneLinkRegistrator;

// Text is put in quotes so that a message tells it from a number: the integer 120 prints as 120,
// the text as "120".
std::string Stored(const engine::SettingsStore& store, const std::string& key) {
    const auto value = store.Find(key);
    if (!value) return "nothing";
    if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
    return '"' + std::get<std::string>(*value) + '"';
}

// An absent key counts as `absent`, the value the game starts from without it.
void CompareInt(const engine::SettingsStore& store, const std::string& key, int absent, int game,
                std::vector<std::string>& mismatches) {
    const auto value = store.Find(key);
    // `stored` points into `value` or at the parameter `absent`, so both must outlive it. It is
    // null when the key holds text.
    const int* stored = value ? std::get_if<int>(&*value) : &absent;
    // Text is a mismatch even if it spells the right number. With `absent` 0 and no key, a game at
    // 0 agrees, while one at 130 is reported as "stored nothing, the game has 130".
    if (!stored || *stored != game)
        mismatches.push_back(fmt::format("{}: stored {}, the game has {}", key, Stored(store, key), game));
}

void CompareSkins(engine::Engine& engine, engine::SettingsStore& store,
                  std::vector<std::string>& mismatches) {
    auto* model = SceneLinkRegistrator::GetLink<PlayerSkinsModel>(engine);
    if (!model) return;
    PlayerSkinsModel::SaveStruct stored;
    // Unlike the integers, an absent skins record is a mismatch. The store is not const here
    // because reading an unreadable value passes it on to engine::KeepUnreadable.
    if (!ReadStoredRecord(store, model->_saveKey, stored)) {
        mismatches.push_back(fmt::format("{}: stored {}, not a skins record", model->_saveKey,
                                         Stored(store, model->_saveKey)));
        return;
    }
    std::vector<bool> open;
    for (int i = 0; i < model->GetCount(); ++i) open.push_back(model->Get(i).isOpen);
    // Vector comparison includes the length, so a record with fewer or more skins than the model
    // differs even if the shared entries agree.
    if (stored.isOpenArray != open)
        mismatches.push_back(fmt::format("{}: stored open skins {}, the game has {}", model->_saveKey,
                                         stored.isOpenArray, open));
    const PlayerSkinsModel::Slot* selected = model->selected();
    // The index comes from pointer subtraction, which needs the selected slot to be an element of
    // the same contiguous array as Get(0). -1 stands for no selection.
    const int selectedId = selected ? static_cast<int>(selected - &model->Get(0)) : -1;
    if (stored.selectedId != selectedId)
        mismatches.push_back(fmt::format("{}: stored selection {}, the game has {}", model->_saveKey,
                                         stored.selectedId, selectedId));
    const auto* character = SceneLinkRegistrator::GetLink<Characters::PlayerCharacter>(engine);
    if (!character || !selected || !selected->playerSkin()) return;
    // The worn skin stays JSON, so the message can dump it whatever kind of value it is.
    const engine::Json worn = Characters::WornSkin(*character);
    if (worn != selected->playerSkin()->viewName())
        mismatches.push_back(fmt::format("{}: the selected skin is {}, the character wears {}",
                                         model->_saveKey, selected->playerSkin()->viewName(), worn.dump()));
}

}  // namespace

engine::Json CheckStore(engine::Engine& engine) {
    std::vector<std::string> mismatches;
    engine::SettingsStore& store = engine.Get<engine::SettingsStore>();
    if (const auto* levels = InitService::levelSystem(engine))
        CompareInt(store, Services::LevelLoopSystem::kLevelKey, 0, levels->currentIndex(), mismatches);
    if (const Money* money = InitService::money(engine))
        CompareInt(store, InitService::kMoneyKey, 0, money->amount(), mismatches);
    CompareSkins(engine, store, mismatches);
    return {{"consistent", mismatches.empty()}, {"mismatches", mismatches}};
}

}  // namespace Client
