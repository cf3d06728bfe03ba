/*
 * Adds the "character" section to the run report through a callback that looks the character up
 * each time it runs, so the section describes whichever character is linked at that moment.
 */
#include "game/characters/character_report.h"

#include "framework/links/injector.h"
#include "framework/links/scene_link_registrator.h"
#include "game/characters/character_view_skin.h"
#include "game/characters/player_character.h"
#include "game/services/milestones.h"

namespace Client::Characters {

engine::Json WornSkin(const PlayerCharacter& character) {
    const auto* view = character.sceneObject().GetComponentInChildren<CharacterViewSkin>(true);
    // The first active variant in list order wins. The test reads the variant's own active flag,
    // so a skin still counts as worn while a parent object is inactive.
    if (view)
        for (const auto& variant : view->_list)
            if (const engine::SceneObject* object = variant.get(); object && object->activeSelf()) return object->name();
    return nullptr;
}

void AddCharacterSection(engine::Engine& engine, engine::RunReport& report) {
    // The lambda holds the engine by reference, so the engine must outlive every call the report
    // makes to it.
    report.AddSection("character", [&engine] {
        PlayerCharacter* character = Kestrum::SceneLinkRegistrator::GetLink<PlayerCharacter>(engine);
        if (!character) return engine::Json(nullptr);
        // This is read from the injector of the character's own object, under the same
        // "view-scale" name that CameraBehaviour follows.
        const auto viewScale =
            Kestrum::InjectorOf(character->sceneObject())
                .GetInternalLink<SharedObjectNs::BaseVariables::FloatVariable>("view-scale");
        return engine::Json{{"state", engine::EnumName(character->state())},
                            {"score", character->score()},
                            {"scoreMax", character->scoreMax()},
                            {"level", character->GetEvolutionLevelNumber()},
                            {"viewScale", ReportedFloat(viewScale->value)},
                            {"skin", WornSkin(*character)}};
    });
}

}  // namespace Client::Characters
