#pragma once
#include <array>
#include <optional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/visual/material.h"
#include "engine/visual/mesh_renderer.h"

namespace Client::Environment {

// One visible mesh of an item, with its three looks; a look is applied only when it changes.
class PickUpItemView final : public engine::Component {
public:
    enum class MaterialState : int32_t { Default = 0, WhiteOutline = 1, BlackOutline = 2 };

    engine::Material _defaultMaterial;
    std::optional<engine::Material> _outlineMaterial;
    std::optional<engine::Material> _blackOutlineMaterial;
    engine::Ref<engine::MeshRenderer> _meshRenderer;

    // An outline look that is not authored leaves the renderer as it is, though the look is recorded.
    void SetMetrialState(MaterialState state);
    MaterialState materialState() const { return _materialState; }

    static void Reflect(engine::FieldList<PickUpItemView>& f) {
        f.Add("_defaultMaterial", &PickUpItemView::_defaultMaterial)
            .Add("_outlineMaterial", &PickUpItemView::_outlineMaterial)
            .Add("_blackOutlineMaterial", &PickUpItemView::_blackOutlineMaterial)
            .Add("_meshRenderer", &PickUpItemView::_meshRenderer);
    }

private:
    MaterialState _materialState = MaterialState::Default;
};

constexpr auto EnumNames(PickUpItemView::MaterialState) {
    using S = PickUpItemView::MaterialState;
    return std::array{std::pair{S::Default, "Default"}, std::pair{S::WhiteOutline, "WhiteOutline"},
                      std::pair{S::BlackOutline, "BlackOutline"}};
}

}  // namespace Client::Environment
