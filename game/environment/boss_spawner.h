#pragma once
#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Client::Environment {

// Picks the level's boss in turn from its templates, one further at every start of a level scene, and keeps
// the turn in the settings store.
class BossSpawner final : public engine::Component {
public:
    static constexpr const char* kIndexKey = "boss-spawner.index";

    std::vector<engine::Ref<engine::Template>> _bossTemplate;

    static void Reflect(engine::FieldList<BossSpawner>& f) {
        f.Add("_bossTemplate", &BossSpawner::_bossTemplate);
    }

    void OnEnable() override;

private:
    int index() const;
    void SetIndex(int value);
};

}  // namespace Client::Environment
