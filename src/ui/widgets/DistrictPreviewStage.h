#pragma once

#include "engine/render/Studio.h"

namespace kestrel::ui {

/// A piece of a district, far from the track, whose cameras draw into a texture.
class DistrictPreviewStage final : public Studio {
public:
    void Preview() {
        Object().SetPosition({0, 0, -2000});
        Object().SetRotation(Quat());
    }
};

} // namespace kestrel::ui
