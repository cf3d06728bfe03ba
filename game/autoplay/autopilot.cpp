#include "game/autoplay/autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/input/input_injector.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_lookup.h"
#include "framework/links/scene_link_registrator.h"
#include "game/autoplay/plans.h"
#include "game/characters/player_character.h"
#include "game/environment/ball1.h"
#include "game/environment/ball_finish.h"
#include "game/environment/boss.h"
#include "game/environment/coin.h"
#include "game/environment/finish_ranges.h"
#include "game/environment/pick_up_item.h"
#include "game/services/init_service.h"
#include "game/ui/ui_arc_span.h"
#include "game/ui/ui_skins_popup_slot.h"

namespace Client::Autoplay {
namespace {

using Characters::PlayerCharacter;
using Ball::Ball1;
using Type = engine::InputEvent::Type;

constexpr int kSettleFrames = 20;     // a person takes in a new level before acting
constexpr int kReadFrames = 12;       // and reads a screen before pressing on
constexpr int kReplanFrames = 10;     // how often the walk plans its path again
constexpr int kChooseFrames = 30;     // and how often it picks its goal again when nothing changed
constexpr int kGlanceFrames = 15;     // how often it looks for a screen to click through
constexpr int kStuckFrames = 90;      // no headway for this long: give the item up, or step aside
constexpr int kDetourFrames = 40;
constexpr float kLookAhead = 9;       // how far down the track gates and coins are planned for
constexpr float kRangeLength = 20;    // depth of one scored range
constexpr glm::vec3 kSearchExtents{2, 4, 2};  // how far from a point the walkable surface is looked for

// Whether a component is of `T` (or derives from it), by its registered type: no cast across the scene.
template <class T>
T* As(engine::Component& c) {
    static const engine::TypeInfo& type = engine::TypeRegistry::Of<T>();
    const engine::TypeInfo* info = c.typeInfo();
    return info && info->IsA(type) ? static_cast<T*>(&c) : nullptr;
}

glm::vec2 ScreenCentre(const engine::Component& c) {
    const auto* rect = c.sceneObject().GetComponent<engine::RectTransform>();
    return rect ? glm::vec2(rect->worldCenter()) : glm::vec2(0);
}

int Number(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float PathLength(const std::vector<glm::vec3>& corners, const glm::vec3& from) {
    float length = 0;
    glm::vec3 at = from;
    for (const glm::vec3& c : corners) {
        length += glm::distance(at, c);
        at = c;
    }
    return length;
}

}  // namespace

Autopilot::Autopilot(uint64_t seed, float skill) : random_(seed ^ 0x5eedULL), skill_(std::clamp(skill, 0.f, 1.f)) {}

float Autopilot::Blunder() { return (1 - skill_) * random_.Range(-1.f, 1.f); }

void Autopilot::Click(engine::Engine& engine, glm::vec2 at, int waitFrames) {
    engine.injector().Perform(engine::PointerAction{Type::PointerDown, at});
    engine.injector().Perform(engine::PointerAction{Type::PointerUp, at});
    busyUntil_ = engine.time().frameCount + static_cast<uint64_t>(waitFrames);
}

bool Autopilot::Press(engine::Engine& engine, std::string_view button) {
    const auto spot = engine::FindButton(engine, button);
    if (!spot) return false;
    Click(engine, spot->centre, kReadFrames);
    return true;
}

void Autopilot::AfterLateUpdate(engine::Engine& engine) {
    const engine::Scene* scene = engine.activeScene();
    const uint64_t frame = engine.time().frameCount;
    if (!scene) return;
    if (sceneLoads_ != engine.sceneLoads().size()) {
        sceneLoads_ = engine.sceneLoads().size();
        level_ = InLevel();
        level_.firstFrame = frame;
    }
    if (frame < busyUntil_ || frame < level_.firstFrame + kSettleFrames) return;
    if ((frame - level_.firstFrame) % kGlanceFrames == 0 && Screens(engine)) return;
    if (!level_.character) level_.character = Kestrum::SceneLinkRegistrator::GetLink<PlayerCharacter>(engine);
    PlayerCharacter* character = level_.character.get();
    if (!character) return;
    if (!level_.surveyed) Survey(*scene);
    if (!level_.started) {
        if (ShopSkins(engine)) return;
        if (Press(engine, "StartButton")) level_.started = true;
        return;
    }
    Ball1* ball = level_.ball.get();
    switch (character->state()) {
    case PlayerCharacter::State::InLobby:
    case PlayerCharacter::State::PickUpPutters:
        Walk(engine, *character);
        return;
    case PlayerCharacter::State::DriveBall:
        ReleaseStick(engine);
        if (ball && ball->state() == Ball1::State::Move) Steer(engine, *ball);
        else Meter(engine, false);
        return;
    case PlayerCharacter::State::DriveBalll2:
        Meter(engine, true);
        Hop(engine);
        return;
    default:
        return;
    }
}

void Autopilot::Survey(const engine::Scene& scene) {
    level_.surveyed = true;
    // One walk, depth first with each object before its children, as GetComponentsInChildren goes: the
    // lists come in the same order, and the single parts are the first ones met.
    auto visit = [&](const engine::SceneObject& object, auto& self) -> void {
        for (const auto& owned : object.components()) {
            engine::Component& c = *owned;
            if (c.destroyPending()) continue;
            if (auto* item = As<Environment::PickUpItem>(c)) level_.items.emplace_back(item);
            if (auto* gate = As<Ball::BallTriggerModificator>(c)) level_.gates.emplace_back(gate);
            if (auto* coin = As<Ball::Coin>(c)) level_.coins.emplace_back(coin);
            if (auto* ball = As<Ball1>(c); ball && !level_.ball) level_.ball = ball;
            if (auto* meter = As<UiArcSpan>(c); meter && !level_.meter) level_.meter = meter;
            if (auto* boss = As<Environment::Boss>(c); boss && !level_.boss) level_.boss = boss;
            if (auto* ranges = As<Environment::FinishRanges>(c); ranges && !level_.ranges) level_.ranges = ranges;
        }
        for (const auto& child : object.children()) self(*child, self);
    };
    for (const auto& root : scene.roots()) visit(*root, visit);
    level_.itemSpots.assign(level_.items.size(), MeshSpot());
    level_.finishZone = scene.FindWithTag("Finish");
}

bool Autopilot::Screens(engine::Engine& engine) {
    // The new-item screen, the win screen's next button, the fail screen's restart.
    for (const char* name : {"ContinueButton", "NextButton", "RestartButton"})
        if (Press(engine, name)) return true;
    return false;
}

bool Autopilot::ShopSkins(engine::Engine& engine) {
    const Money* money = InitService::money(engine);
    if (!money || level_.shopStep == 2) return false;
    if (level_.shopStep == 0) {
        // Only worth a look when there is more money than at the last look.
        if (money->amount() <= lookedAtMoney_ || !Press(engine, "SkinsButton")) {
            level_.shopStep = 2;
            return false;
        }
        lookedAtMoney_ = money->amount();
        level_.shopStep = 1;
        return true;
    }
    std::vector<Controllers::UiSkinsPopupSlot*> slots;
    for (const auto& root : engine.activeScene()->roots())
        for (auto* slot : root->GetComponentsInChildren<Controllers::UiSkinsPopupSlot>()) slots.push_back(slot);
    for (Controllers::UiSkinsPopupSlot* slot : slots)
        if (slot == level_.boughtSlot && slot->state() == Controllers::UiSkinsPopupSlot::State::Open) {
            Click(engine, ScreenCentre(slot->openState_Button()), kReadFrames);
            level_.boughtSlot = nullptr;
            return true;
        }
    for (Controllers::UiSkinsPopupSlot* slot : slots)
        if (slot->state() == Controllers::UiSkinsPopupSlot::State::ClosedMoney && slot->_closedMoney_CoinLabel &&
            Number(slot->_closedMoney_CoinLabel->text) <= money->amount()) {
            Click(engine, ScreenCentre(slot->closedMoney_Button()), kReadFrames);
            level_.boughtSlot = slot;
            return true;
        }
    Press(engine, "CloseSkinsButton");
    level_.shopStep = 2;
    return true;
}

void Autopilot::Walk(engine::Engine& engine, PlayerCharacter& character) {
    const uint64_t frame = engine.time().frameCount;
    if (!level_.stickDown) {
        const auto stick = engine::FindJoystick(engine);
        if (!stick) return;
        level_.stickDown = true;
        level_.stickCentre = stick->centre;
        level_.stickRadius = stick->radius;
        engine.injector().Perform(engine::PointerAction{Type::PointerDown, stick->centre});
        return;
    }
    if (frame < level_.nextPlan) return;
    level_.nextPlan = frame + kReplanFrames;
    const glm::vec3 at = character.transform().position();
    if (frame < level_.detourUntil) {
        Push(engine, level_.detour);
        return;
    }
    auto* nav = engine.Find<engine::NavSystem>();
    engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
    engine::NavPoint from;
    if (!mesh || !mesh->FindNearest(at, kSearchExtents, from)) return;
    // Items and the finish stay put, so where they meet the mesh is kept until the mesh changes.
    auto onMesh = [&](MeshSpot& spot, const glm::vec3& to) {
        if (spot.generation != nav->generation() || spot.position != to) {
            spot.generation = nav->generation();
            spot.position = to;
            spot.found = mesh->FindNearest(to, kSearchExtents, spot.point);
        }
        return spot.found;
    };
    std::vector<glm::vec3> corners, best;
    auto pathTo = [&](const MeshSpot& spot) {
        return mesh->FindPath(from, spot.point, corners) && !corners.empty();
    };
    // The goal is chosen again every few plans, or at once when what the player sees changed: the mesh (an
    // item taken, an obstacle moved), the character's level, or the goal itself gone or given up. Between
    // choices only the path to the goal is planned again.
    const int level = character.GetEvolutionLevelNumber();
    Environment::PickUpItem* kept = level_.goalItem ? level_.items[*level_.goalItem].get() : nullptr;
    const bool keep = level_.goalChosen && frame < level_.nextChoice &&
                      level_.choiceGeneration == nav->generation() && level_.choiceLevel == level &&
                      (!level_.goalItem || (kept && !level_.unreachable.count(kept)));
    bool planned = false;
    if (keep && kept) {
        MeshSpot& spot = level_.itemSpots[*level_.goalItem];
        planned = onMesh(spot, kept->transform().position()) && pathTo(spot);
    } else if (keep) {
        planned = pathTo(level_.finishSpot);
    }
    if (planned) {
        best = corners;
    } else {
        // Items the character can take now, nearest by path first (the first listed of equals); then the
        // finish zone. A path that surely ends at its item is no shorter than the straight line there, so
        // items are tried nearest first by that bound and the rest are left once it passes the best found.
        struct Candidate {
            size_t index;
            float atLeast;
        };
        std::vector<Candidate> candidates;
        for (size_t i = 0; i < level_.items.size(); ++i) {
            Environment::PickUpItem* item = level_.items[i].get();
            if (!item || item->evolutionMinLevel() > level || level_.unreachable.count(item)) continue;
            MeshSpot& spot = level_.itemSpots[i];
            if (!onMesh(spot, item->transform().position())) continue;
            candidates.push_back(
                {i, mesh->Reaches(from, spot.point) ? glm::distance(at, spot.point.position) : 0.f});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.atLeast < b.atLeast; });
        constexpr float kBoundSlack = 0.01f;  // more than the rounding of a path's length
        float bestLength = 1e9f;
        level_.goalItem.reset();
        for (const Candidate& c : candidates) {
            if (c.atLeast > bestLength + kBoundSlack) break;
            if (!pathTo(level_.itemSpots[c.index])) continue;
            const float length = PathLength(corners, at);
            if (length < bestLength || (length == bestLength && level_.goalItem && c.index < *level_.goalItem)) {
                bestLength = length;
                level_.goalItem = c.index;
                best = corners;
            }
        }
        if (!level_.goalItem) {
            const engine::SceneObject* zone = level_.finishZone.get();
            level_.goalChosen = false;
            if (!zone || !onMesh(level_.finishSpot, zone->transform().position()) || !pathTo(level_.finishSpot))
                return;
            best = corners;
        }
        level_.goalChosen = true;
        level_.nextChoice = frame + kChooseFrames;
        level_.choiceGeneration = nav->generation();
        level_.choiceLevel = level;
    }
    level_.walkGoal = level_.goalItem ? level_.items[*level_.goalItem].get() : nullptr;
    // Headway is the path left to the goal getting shorter; without it for a while the character is caught
    // on something: give that item up, or, on the way to the finish, step aside a moment.
    const void* goal = level_.walkGoal ? level_.walkGoal : level_.finishZone.get();
    const float remaining = PathLength(best, at);
    if (goal != level_.progressGoal || remaining < level_.bestRemaining - 0.3f) {
        level_.progressGoal = goal;
        level_.bestRemaining = remaining;
        level_.progressFrame = frame;
    } else if (frame > level_.progressFrame + kStuckFrames) {
        if (level_.walkGoal) level_.unreachable.insert(level_.walkGoal);
        level_.detourUntil = frame + kDetourFrames;
        level_.progressFrame = frame;
        const float turn = random_.Range(0.f, 6.2831853f);
        level_.detour = {std::cos(turn), std::sin(turn)};
        return;
    }
    glm::vec3 next = best.back();
    for (const glm::vec3& c : best)
        if (glm::distance(glm::vec2(c.x, c.z), glm::vec2(at.x, at.z)) > 0.3f) {
            next = c;
            break;
        }
    glm::vec2 direction(next.x - at.x, next.z - at.z);
    if (glm::length(direction) < 1e-3f) return;
    Push(engine, glm::normalize(direction));
}

void Autopilot::Push(engine::Engine& engine, glm::vec2 direction) {
    if (glm::distance(direction, level_.stickDirection) < 0.05f) return;
    level_.stickDirection = direction;
    engine.injector().Perform(
        engine::PointerAction{Type::PointerMove, level_.stickCentre + direction * level_.stickRadius});
}

void Autopilot::ReleaseStick(engine::Engine& engine) {
    if (!level_.stickDown) return;
    level_.stickDown = false;
    engine.injector().Perform(engine::PointerAction{Type::PointerUp, level_.stickCentre});
}

void Autopilot::Meter(engine::Engine& engine, bool second) {
    UiArcSpan* meter = level_.meter.get();
    Ball1* ball = level_.ball.get();
    if (!meter || !meter->isPlayed() || !ball || level_.metersDone != (second ? 1 : 0)) {
        level_.lastAngle.reset();
        return;
    }
    if (!level_.meterAim) {
        // Aim at the middle of the zone worth most to the ball; a weaker player is off by up to a zone.
        std::vector<float> values;
        if (second) values = ball->_bossHitForce;
        else for (int32_t v : ball->_spanToHealth) values.push_back(static_cast<float>(v));
        const int zone = BestZone(values);
        if (zone >= static_cast<int>(meter->_ranges.size())) return;
        const UiArcSpan::Range& range = meter->_ranges[static_cast<size_t>(zone)];
        const float width = range.maxAngle - range.minAngle;
        level_.meterAim = std::clamp((range.minAngle + range.maxAngle) / 2 + 1.5f * width * Blunder(),
                                     meter->_arrowAngleMin, meter->_arrowAngleMax);
    }
    const float angle = meter->angle();
    if (level_.lastAngle &&
        ShouldTap({.angle = angle, .previousAngle = *level_.lastAngle, .angleMin = meter->_arrowAngleMin,
                   .angleMax = meter->_arrowAngleMax},
                  *level_.meterAim)) {
        engine.injector().Perform(engine::TapAction{});
        level_.metersDone += 1;
        level_.meterAim.reset();
        level_.lastAngle.reset();
        busyUntil_ = engine.time().frameCount + 2;
        return;
    }
    level_.lastAngle = angle;
}

void Autopilot::Steer(engine::Engine& engine, Ball1& ball) {
    const glm::vec3 at = ball.transform().position();
    const float goalX = ball.moveBehaviour().goalPosition().x;
    const float width = ball.moveBehaviour()._trackWidth;
    // A gate acts on the ball as soon as the ball's edge, not its centre, reaches it: a row is behind the
    // ball only once the ball is clear of it, and a lane is clear of a gate by the ball's radius.
    const auto* sphere = ball.sceneObject().GetComponent<engine::SphereCollider>();
    const float ballRadius = sphere ? sphere->radius() * ball.transform().lossyScale().x : 0;
    // The nearest row of gates ahead: every gate within a unit of the first one's depth.
    std::vector<GateView> row;
    float rowZ = 1e9f;
    for (const auto& gate : level_.gates) {
        if (!gate) continue;
        // Only a gate nearer than the row so far and within sight needs its depth measured.
        const float z = gate->transform().position().z;
        if (z >= rowZ || z >= at.z + kLookAhead) continue;
        const auto* box = gate->sceneObject().GetComponent<engine::BoxCollider>();
        const float halfDepth = box ? box->size().z * gate->transform().lossyScale().z / 2 : 0;
        if (RowAhead(z, halfDepth, at.z, ballRadius)) rowZ = z;
    }
    for (const auto& gate : level_.gates) {
        if (!gate) continue;
        const glm::vec3 p = gate->transform().position();
        if (p.z < rowZ - 0.01f || p.z > rowZ + 1) continue;
        const auto* box = gate->sceneObject().GetComponent<engine::BoxCollider>();
        const float half = (box ? box->size().x * gate->transform().lossyScale().x / 2 : 0.5f) + ballRadius;
        row.push_back({.x = p.x, .halfWidth = half, .method = gate->_method, .value = gate->_value});
    }
    // Coins come second: the nearest one ahead pulls the lane its way.
    float preferred = goalX;
    float coinZ = 1e9f;
    for (const auto& coin : level_.coins) {
        if (!coin) continue;
        const glm::vec3 p = coin->transform().position();
        if (p.z > at.z + 0.5f && p.z < at.z + kLookAhead && p.z < coinZ) {
            coinZ = p.z;
            preferred = p.x;
        }
    }
    if (!row.empty() && rowZ != level_.rowZ) {
        level_.rowZ = rowZ;
        level_.laneError = Blunder() * width;
    }
    Ball::Health& health = ball.GetHealth();
    float target = preferred;
    if (!row.empty()) {
        LaneChoice from{std::move(row), health.current(), health.max(), width, preferred};
        if (from != level_.laneChosenFrom) {
            level_.laneChosen = ChooseLane(from.row, from.strength, from.max, width, preferred);
            level_.laneChosenFrom = std::move(from);
        }
        target = level_.laneChosen + level_.laneError;
    }
    target = std::clamp(target, -width, width);
    const float shift = target - goalX;
    if (std::abs(shift) < 0.05f) return;
    const glm::vec2 screen = engine.input().screenSize();
    const float side = std::min(screen.x, screen.y);
    constexpr int kSwipeFrames = 3;
    const float sensitivity = std::max(ball.moveBehaviour()._moveSideSensitivity, 1e-3f);
    engine.injector().Perform(engine::SwipeAction{.delta = {shift / sensitivity * side, 0}, .frames = kSwipeFrames, .from = std::nullopt});
    busyUntil_ = engine.time().frameCount + kSwipeFrames + 1;
}

void Autopilot::Hop(engine::Engine& engine) {
    if (level_.hopped) return;
    Environment::Boss* falling = level_.boss.get();
    Environment::FinishRanges* ranges = level_.ranges.get();
    if (!falling || !ranges || falling->state() != Environment::Boss::State::Falling) return;
    Environment::Boss& boss = *falling;
    const engine::Transform* hips = boss.GetAnimator().hipsBone();
    if (!hips) return;
    const engine::Transform& axis = ranges->transform();
    const glm::vec3 velocity = axis.InverseTransformDirection(boss.GetVelocity());
    const float along = axis.InverseTransformPoint(hips->position()).z;
    const float length = kRangeLength * static_cast<float>(ranges->sceneObject().children().size() / 2);
    if (!ShouldHop(velocity.z, velocity.y, along, length)) return;
    level_.hopped = true;
    // A weaker player sometimes misses the moment altogether.
    if (random_.Value() > 0.5f + skill_ / 2) return;
    engine.injector().Perform(engine::TapAction{});
}

}  // namespace Client::Autoplay
