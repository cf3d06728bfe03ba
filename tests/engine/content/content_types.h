#pragma once
// Small component and asset types the content tests load.
#include <string>
#include <vector>

#include "engine/content/animation_curve.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace test {

// Counts live instances, so a test can see that a failed load left nothing behind.
template <class T>
struct Counted {
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
    inline static int live = 0;
};

struct Skin : engine::DataAsset, Counted<Skin> {
    std::string title;
    engine::Ref<Skin> next;
    engine::Ref<engine::Template> look;
    static void Reflect(engine::FieldList<Skin>& f) {
        f.Add("title", &Skin::title).Add("next", &Skin::next).Add("look", &Skin::look);
    }
};

struct Marker : engine::Component, Counted<Marker> {
    inline static int awakened = 0;
    void Awake() override { ++awakened; }
    static void Reflect(engine::FieldList<Marker>&) {}
};

struct Spin : engine::Component, Counted<Spin> {
    float speed = 90;
    int count = 0;
    std::string label;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Spin> other;
    engine::Ref<Marker> marker;
    engine::Ref<Skin> skin;
    engine::Ref<engine::Template> spawn;
    std::vector<int> ids;
    engine::AnimationCurve curve;
    static void Reflect(engine::FieldList<Spin>& f) {
        f.Add("speed", &Spin::speed).Add("count", &Spin::count).Add("label", &Spin::label);
        f.Add("target", &Spin::target).Add("other", &Spin::other).Add("marker", &Spin::marker);
        f.Add("skin", &Spin::skin)
            .Add("spawn", &Spin::spawn)
            .Add("ids", &Spin::ids)
            .Add("curve", &Spin::curve);
    }
};

// A record that is not a component, to check that "components" accepts components only.
struct Plain : engine::Polymorphic {
    int value = 0;
    static void Reflect(engine::FieldList<Plain>& f) { f.Add("value", &Plain::value); }
};

// Where the fixture content lives.
std::string FixtureRoot();

}  // namespace test
