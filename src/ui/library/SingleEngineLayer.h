/*
 * Holds one engine layer by its index and builds the matching mask on demand.
 */
#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Layers.h"

namespace kestrel::ui {

struct SingleEngineLayer {
    int LayerIndex = 0;
    KESTREL_FIELDS(LayerIndex)

    [[nodiscard]] LayerMask Mask() const { return LayerMask::Of(LayerIndex); }
};

} // namespace kestrel::ui
