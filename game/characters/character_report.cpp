#include "game/characters/character_report.h"

#include "framework/links/injector.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/player_character.h"

namespace Client::Characters {

void AddCharacterSection(engine::RunReport& report) {
    report.AddSection("character", [] {
        PlayerCharacter* character = Kestrum::SceneLinkRegistrator::GetLink<PlayerCharacter>();
        if (!character) return engine::Json(nullptr);
        const auto viewScale =
            Kestrum::InjectorOf(character->sceneObject())
                .GetInternalLink<SharedObjectNs::BaseVariables::FloatVariable>("view-scale");
        return engine::Json{{"state", engine::EnumName(character->state())},
                            {"score", character->score()},
                            {"scoreMax", character->scoreMax()},
                            {"level", character->GetEvolutionLevelNumber()},
                            {"viewScale", viewScale->value}};
    });
}

}  // namespace Client::Characters
