/*
 * Gives the content loader two loadable types, a data asset and a component, that can refer to
 * each other's files and to themselves. Each Reflect function pairs a name with a member, and that
 * list is how the loader learns the fields. Item is a plain record held by value in both types'
 * lists.
 */
#pragma once
// Types with one field of every kind the content format knows, for the fuzz targets.
#include <string>
#include <vector>

#include "engine/content/animation_curve.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace fuzz {

enum class Mode { Idle, Run };
// The argument is unused and just picks the overload for Mode. A new enumerator needs its own pair
// here to have a name.
constexpr auto EnumNames(Mode) {
    return std::array{std::pair{Mode::Idle, "Idle"}, std::pair{Mode::Run, "Run"}};
}

struct Item {
    int id = 0;
    bool owned = false;
    std::string name;
    static void Reflect(engine::FieldList<Item>& f) {
        f.Add("id", &Item::id).Add("owned", &Item::owned).Add("name", &Item::name);
    }
};

struct Asset : engine::DataAsset {
    // An asset can name another asset or itself, so input may form chains and cycles.
    engine::Ref<Asset> next;
    engine::Ref<engine::Template> look;
    std::vector<Item> items;
    static void Reflect(engine::FieldList<Asset>& f) {
        f.Add("next", &Asset::next).Add("look", &Asset::look).Add("items", &Asset::items);
    }
};

struct Part : engine::Component {
    float speed = 0;
    int count = 0;
    Mode mode = Mode::Idle;
    glm::vec3 offset{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    engine::AnimationCurve curve;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Part> other;
    engine::Ref<Asset> asset;
    engine::Ref<engine::Template> spawn;
    std::vector<Item> items;
    static void Reflect(engine::FieldList<Part>& f) {
        f.Add("speed", &Part::speed)
            .Add("count", &Part::count)
            .Add("mode", &Part::mode)
            .Add("offset", &Part::offset);
        f.Add("turn", &Part::turn)
            .Add("tint", &Part::tint)
            .Add("curve", &Part::curve)
            .Add("target", &Part::target);
        f.Add("other", &Part::other)
            .Add("asset", &Part::asset)
            .Add("spawn", &Part::spawn)
            .Add("items", &Part::items);
    }
};

}  // namespace fuzz
