/*
 * Prepares the host's links before its controller, since behaviours resolve theirs during the
 * controller's Awake. An exception at any earlier step leaves the controller without a tree, and
 * enabling or updating it then does nothing.
 */
#include "framework/fsm/hosts/example.h"

#include "engine/core/engine.h"
#include "framework/links/shared_object.h"

namespace Kestrum::Fsm2::Example {

void Example::Awake() {
    IInjector& injector = InjectorOf(sceneObject());
    SharedObject* sharedObject = sceneObject().GetComponent<SharedObject>();
    if (!sharedObject) throw LinkNotFoundError("No SharedObject on " + sceneObject().path());
    sharedObject->AddInterLink(transform());
    _fsmController.Awake(injector, engine(), sceneObject().path());
}

KESTRUM_REGISTER(Example, engine::Component, "Example")

}  // namespace Kestrum::Fsm2::Example
