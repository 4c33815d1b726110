#pragma once

#include "engine/base/Math.h"

#include <span>
#include <string_view>
#include <vector>

namespace kestrel::cook {

struct ShapeCorner {
    Vec3 Position{};
    Vec3 Normal{};
    Vec4 Rgba{1};
};

/// A convex polygon, clockwise when seen from the front.
using ShapeFace = std::vector<ShapeCorner>;

struct ShapeDetail {
    float Bevel = 0;
    int Sides = 0; ///< 0 is the shape's default.
};

/// How a shape is shaded unless its line says otherwise.
struct ShapeShading {
    bool Smooth = false;
    /// Smooth shading stays sharp where two faces turn by more than this, in degrees.
    float Crease = 72.5F;
};

[[nodiscard]] bool IsShapeName(std::string_view name);
[[nodiscard]] ShapeShading DefaultShading(std::string_view name);
/// White faces without normals. Throws when the sizes do not suit the shape.
[[nodiscard]] std::vector<ShapeFace> MakeShape(std::string_view name, std::span<const float> sizes, ShapeDetail detail);

/// Points out of the face's front; its length is twice the face's area.
[[nodiscard]] Vec3 AreaNormal(const ShapeFace& face);
/// Gives every corner its normal. Smooth shading averages, by their areas, the faces at a corner that turn from the
/// corner's own face by less than `crease` degrees: edges that turn further stay sharp, and a wide face keeps its own
/// normal beside a narrow bevel, which rounds off between its neighbours. A crease of 0 is flat shading.
void ShadeFaces(std::vector<ShapeFace>& faces, float crease);
/// Cuts a face that is longer than `step` along z at the multiples of `step`.
[[nodiscard]] std::vector<ShapeFace> SliceFace(ShapeFace face, float step);

} // namespace kestrel::cook
