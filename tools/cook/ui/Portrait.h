#pragma once

#include "engine/base/Fields.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshData.h"

namespace kestrel::cook {

/// How a model is framed, without perspective.
struct PortraitFraming {
    std::string Joint;
    Vec3 Center{0}; ///< From the joint.
    float Span = 1; ///< The picture's width in the model's units.
    Vec3 Turn{0};   ///< Of the model, in degrees; without it, it looks straight at the viewer.
    int Size = 256; ///< Pixels.
    KESTREL_FIELDS(Joint, Center, Span, Turn, Size)
};

/// A round picture of the model's opaque faces at rest. Throws when the model lacks the joint.
[[nodiscard]] Bitmap DrawPortrait(const MeshData& model, const PortraitFraming& framing);

} // namespace kestrel::cook
