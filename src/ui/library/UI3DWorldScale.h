#pragma once

#include "engine/scene/Component.h"

namespace kestrel::ui {

/// Gives its object a set world scale whenever it is enabled; for 3D objects shown inside the UI.
class UI3DWorldScale final : public Component {
public:
    void OnEnable() override;

    KESTREL_FIELDS(_targetWorldScale)

private:
    float _targetWorldScale = 1;
};

} // namespace kestrel::ui
