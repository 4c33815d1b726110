#pragma once

#include "engine/scene/Component.h"

namespace kestrel::ui {

/// Keeps its rectangle within the part of the screen that no notch or rounded corner hides, as that is when it wakes.
class UISafeRect final : public Component {
public:
    void Awake() override;
};

} // namespace kestrel::ui
