/*
 * Sets up a playable character for tests without loading a level from content. The constructor
 * adds the engine systems and fills the animation graph and the skins; Build then creates the
 * scene, wires its parts together by hand and publishes them as links. After that a test pushes
 * the stick, sets variables through their accessors, steps the engine and reads the results from
 * the stored pointers or the timeline. Build has to come before any use of those pointers or
 * accessors.
 */
#pragma once
// A character built in code with everything it fetches: the injector's variables and tables, a joystick, the
// skins model, the score bar, the strike meter, the two cameras, and a navigation floor. The joystick is
// pushed through its own pointer handlers, so a deflection is exact.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_controller.h"
#include "engine/anim/animation_graph.h"
#include "engine/camera/virtual_camera.h"
#include "engine/fx/fx_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/report/timeline.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_image.h"
#include "framework/links/scene_link_registrator.h"
#include "framework/links/shared_object.h"
#include "framework/variables/shared_variables.h"
#include "game/characters/character_view_optional_objects.h"
#include "game/characters/character_view_putter.h"
#include "game/characters/character_view_skin.h"
#include "game/characters/player_character.h"
#include "game/services/player_skins_model.h"
#include "game/ui/ui_arc_span.h"
#include "game/ui/ui_player_bar.h"
#include "tests/game/game_fixture.h"

namespace test {

class CharacterFixture : public GameFixture {
protected:
    using IntVariable = SharedObjectNs::BaseVariables::IntVariable;
    using FloatVariable = SharedObjectNs::BaseVariables::FloatVariable;
    using Character = Client::Characters::PlayerCharacter;
    using State = Character::State;
    using Walk = Client::Characters::PickUpPutters::State;

    // Push scales by this, so a direction of length 1 is a drag of 150 from the point of the
    // press.
    static constexpr float kJoystickRadius = 150;

    CharacterFixture() {
        engine_.Add(std::make_unique<engine::PhysicsWorld>());
        engine_.Add(std::make_unique<engine::NavSystem>());
        engine_.Add(std::make_unique<engine::FxSystem>());
        timeline_ = &engine_.Add(std::make_unique<engine::Timeline>(engine_.time()));
        // One state for each name, each with its own blank clip and no transitions, so the graph
        // itself never leads from one state to another.
        for (const char* name : {"Idle", "Running", "Walk", "Baseball Idle", "BaseballStrike"}) {
            graph_.states.push_back({.name = name, .clip = &clips_.emplace_back(), .transitions = {}});
        }
        // These names match the "Red" and "Blue" children that Build puts under the model and into
        // the view's list; change them in both places.
        skins_.emplace_back()._viewName = "Red";
        skins_.emplace_back()._viewName = "Blue";
        for (auto& skin : skins_) skinsModel_._slotModels.emplace_back()._playerSkin = &skin;
    }

    // Builds the scene; `tweak` may change the character's authored values before it starts.
    void Build(const std::function<void(engine::Scene&)>& tweak = {}) {
        StartScene("Level", [&](engine::Scene& s) {
            engine::SceneObject& floor = s.CreateObject("Floor");
            // The size is the full extent, so a slab 0.2 thick centred at height -0.1 has its top
            // at -0.1 + 0.1 = 0, level with the character's start at the origin.
            floor.AddComponent<engine::NavSurface>().size = {40, 0.2f, 40};
            floor.transform().SetPosition({0, -0.1f, 0});

            engine::SceneObject& stick = s.CreateObject("Joystick");
            joystick_ = &stick.AddComponent<engine::Joystick>();
            joystick_->radius = kJoystickRadius;
            engine::SceneObject& barObject = s.CreateObject("Bar");
            // The bar starts hidden, as the meter does below, so a test that finds either one
            // active knows it was switched on after the build.
            barObject.SetActive(false);
            barImage_ = &barObject.AddComponent<engine::UiImage>();
            bar_ = &barObject.AddComponent<Client::Ui::UiPlayerBar>();
            bar_->_image = barImage_;
            engine::SceneObject& meterObject = s.CreateObject("StrikeMeter");
            meterObject.SetActive(false);
            meter_ = &meterObject.AddComponent<Client::UiArcSpan>();
            meter_->_useMouseBreak = true;
            meter_->_arrow = &meterObject.AddChild("Arrow");
            vcam_ = &s.CreateObject("FollowCamera").AddComponent<engine::VirtualCamera>();
            vcam_->followOffset = {0, 6, -8};
            lobbyVcam_ = &s.CreateObject("LobbyCamera").AddComponent<engine::VirtualCamera>();

            engine::SceneObject& root = s.CreateObject("Player");
            root.SetTag("Player");
            shared_ = &root.AddComponent<SharedObject>();
            // Variables are found by name and then cast, so both the string and the type here must
            // agree with Score, ScoreMax and ViewScale.
            AddValue("score", std::make_unique<IntVariable>());
            auto scoreMax = std::make_unique<IntVariable>();
            scoreMax->value = 10;
            AddValue("score-max", std::move(scoreMax));
            AddValue("view-scale", std::make_unique<FloatVariable>());
            // Thresholds for the levels: a score of 4 is past 3 but short of 5, which the item
            // tests expect to be level 2.
            AddValue("view-evolution-data", Table({3, 5, 8}, 0.3f));
            AddValue("item-evolution-data", Table({2, 2, 2}, 0.1f));
            agent_ = &root.AddComponent<engine::NavAgent>();
            character_ = &root.AddComponent<Character>();
            character_->_toWeakLabelTemplate = &Feedback("TooWeak");
            character_->_worldTweenIconTemplate = &Feedback("Taken");
            character_->_pickUpPuttersState._moveBehaviour._speed = 4;
            engine::SceneObject& model = root.AddChild("Model");
            animator_ = &model.AddComponent<engine::AnimationController>();
            animator_->graph = &graph_;
            view_ = &model.AddComponent<Client::Characters::CharacterViewSkin>();
            parts_ = &model.AddComponent<Client::Characters::CharacterViewOptionalObjects>();
            view_->_optionalObjects = parts_;
            for (const char* skin : {"Red", "Blue"}) view_->_list.emplace_back(&model.AddChild(skin));
            engine::SceneObject& putter = model.AddChild("PutterSpine");
            putter_ = &putter.AddComponent<Client::Characters::CharacterViewPutter>();
            engine::SceneObject& bat = model.AddChild("bat");
            // Of the two optional parts the bat starts hidden and the putter shown, so a swap
            // between them is visible in both.
            bat.SetActive(false);
            parts_->_list = {&putter, &bat};
            fx_ = &root.AddChild("LevelUp").AddComponent<engine::ParticleEffect>();
            // With this off, the effect does not start by itself, so a test that sees it play
            // knows that something set it off.
            fx_->playOnAwake = false;
            character_->_pickUpPuttersState._viewBehaviour._scaleUpFx = fx_;
            // The base type is spelled out because a braced list of different pointer types gives
            // the loop no single type to deduce.
            for (engine::Object* o :
                 std::initializer_list<engine::Object*>{character_, agent_, animator_, view_})
                shared_->_referenceVars.push_back({"", o});

            auto& links = s.CreateObject("Links").AddComponent<Kestrum::SceneLinkRegistrator>();
            // These five differ in type, so the type is enough to find each. The two cameras below
            // share one type and can be told apart only by name.
            links._typeLinks = {character_, joystick_, &skinsModel_, bar_, meter_};
            links._namedLinks = {
                {"player", &root}, {"player-vcam", vcam_}, {"player-lobby-vcam", lobbyVcam_}};
            // Runs last, so the tweak finds the whole scene in place, links included, and its
            // values win over those set above.
            if (tweak) tweak(s);
        });
    }

    // The stick held at `direction`, through its own pointer handlers.
    void Push(glm::vec2 direction) {
        // For example, Push({0.3f, 0}) presses at (500, 500) and drags to (545, 500), which is 45
        // of the radius of 150. Each call begins with a new press, so tests can push again without
        // a release in between.
        joystick_->OnPointerDown({.position = {500, 500}});
        joystick_->OnDrag({.position = glm::vec2(500, 500) + direction * kJoystickRadius});
    }
    void Release() { joystick_->OnPointerUp({}); }

    IntVariable& Score() { return Var<IntVariable>("score"); }
    IntVariable& ScoreMax() { return Var<IntVariable>("score-max"); }
    FloatVariable& ViewScale() { return Var<FloatVariable>("view-scale"); }
    // Returns the first variable with this name. An unknown name throws a logic_error carrying it,
    // and a variable of another type makes the reference cast throw std::bad_cast, so a mistake in
    // a test shows up at once instead of as a null.
    template <class T>
    T& Var(const char* name) {
        for (auto& v : shared_->_valueVars)
            if (v.name == name) return dynamic_cast<T&>(*v.var);
        throw std::logic_error(name);
    }
    // The fields of each recorded event of this name, as JSON text in the timeline's order; empty
    // if there was none. Its size therefore tells how often the event happened.
    std::vector<std::string> Events(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& e : timeline_->events())
            if (e.event == event) out.push_back(e.fields.dump());
        return out;
    }

    // Set by the constructor; the pointers below stay null until Build fills them. The fixture
    // owns none of these objects.
    engine::Timeline* timeline_ = nullptr;
    engine::Joystick* joystick_ = nullptr;
    engine::UiImage* barImage_ = nullptr;
    Client::Ui::UiPlayerBar* bar_ = nullptr;
    Client::UiArcSpan* meter_ = nullptr;
    engine::VirtualCamera* vcam_ = nullptr;
    engine::VirtualCamera* lobbyVcam_ = nullptr;
    SharedObject* shared_ = nullptr;
    engine::NavAgent* agent_ = nullptr;
    Character* character_ = nullptr;
    engine::AnimationController* animator_ = nullptr;
    Client::Characters::CharacterViewSkin* view_ = nullptr;
    Client::Characters::CharacterViewOptionalObjects* parts_ = nullptr;
    Client::Characters::CharacterViewPutter* putter_ = nullptr;
    engine::ParticleEffect* fx_ = nullptr;
    Client::PlayerSkinsModel skinsModel_;

private:
    // Takes ownership of the variable and needs shared_ to be set already. Names are not checked
    // for duplicates, and Var would find only the first.
    void AddValue(std::string name, std::unique_ptr<engine::Polymorphic> var) {
        shared_->_valueVars.push_back({std::move(name), std::move(var)});
    }
    static std::unique_ptr<Client::Characters::EvolutionData> Table(std::vector<int32_t> list, float step) {
        auto t = std::make_unique<Client::Characters::EvolutionData>();
        t->_list = std::move(list);
        t->_stepScale = step;
        return t;
    }
    // The template is loaded by path, so a minimal file holding nothing but the name is written
    // first.
    engine::Template& Feedback(const std::string& name) {
        WriteContent("templates/" + name + ".template.json", R"({"name": ")" + name + R"("})");
        return content_->LoadTemplate("templates/" + name + ".template.json");
    }

    engine::AnimationGraph graph_;
    // A deque, since appending to it leaves earlier elements where they are: the graph keeps the
    // address of each clip while more are added, and a vector could move them.
    std::deque<engine::AnimationClip> clips_;
    std::deque<Client::PlayerSkin> skins_;
};

}  // namespace test
