#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/scene/Layers.h"

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::ui {

/// An invisible area of a screen; `Touched` is raised as a finger goes down on it.
class UITouchable final : public TouchArea {};

/// Keeps its rectangle within the part of the screen that no notch or rounded corner hides, as that is when it wakes.
class UISafeRect final : public Component {
public:
    void Awake() override;
};

/// Gives its object a set world scale whenever it is enabled; for 3D objects shown inside the UI.
class UI3DWorldScale final : public Component {
public:
    void OnEnable() override;

    KESTREL_FIELDS(_targetWorldScale)

private:
    float _targetWorldScale = 1;
};

struct SingleEngineLayer {
    int LayerIndex = 0;
    KESTREL_FIELDS(LayerIndex)

    [[nodiscard]] LayerMask Mask() const { return LayerMask::Of(LayerIndex); }
};

void RegisterUILibraryTypes(TypeRegistry& types);

} // namespace kestrel::ui
