/*
 * Sets up the bot's controller, which ignores enabling until this Awake has given it a tree.
 */
#include "framework/fsm/hosts/bot.h"

#include "engine/core/engine.h"
#include "framework/links/injector.h"

namespace Kestrum::Fsm2::Ai {

void Bot::Awake() {
    _fsmController.Awake(InjectorOf(sceneObject()), engine(), sceneObject().path());
}

KESTRUM_REGISTER(Bot, engine::Component, "Bot")

}  // namespace Kestrum::Fsm2::Ai
