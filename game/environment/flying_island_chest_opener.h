#pragma once
#include "engine/core/component.h"
#include "engine/physics/collision.h"

namespace Client::Environment {

// The island's landing surface: the first collision opens the island's chests; later ones do nothing.
class FlyingIslandChestOpener final : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool isComplete() const { return _isComplete; }

private:
    bool _isComplete = false;
};

}  // namespace Client::Environment
