/*
 * Builds the faces of named shapes, then shades and slices such faces. MakeShape looks the name up
 * in the Kinds table, checks the count of sizes against it and calls the maker, which may
 * therefore index its sizes unchecked. The solid shapes other than the box are rows of rings that
 * Loft joins, and the makers pass their faces through AddFace, which drops what has collapsed.
 * Normals stay unset until ShadeFaces derives them from AreaNormal, so the order of a ring's
 * points decides which way a face looks.
 */
#include "cook/model/ModelShapes.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrel::cook {
namespace {

using Faces = std::vector<ShapeFace>;
using Ring = std::vector<Vec3>;
using Sizes = std::span<const float>;

constexpr float HalfTurn = std::numbers::pi_v<float>;
constexpr float Tiny = 1e-5F;

/// Adds a face without its repeated points, unless nothing is left of it.
void AddFace(Faces& faces, const Ring& points) {
    ShapeFace face;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point is dropped when the next one, counting round to the first, lies on it. A quad
        // between a full ring and one of radius 0 thus becomes a triangle.
        if (glm::distance(points[i], points[(i + 1) % points.size()]) > Tiny) {
            face.push_back({.Position = points[i]});
        }
    }
    if (face.size() >= 3 && glm::length(AreaNormal(face)) > Tiny * Tiny) {
        faces.push_back(std::move(face));
    }
}

Ring Reversed(Ring ring) {
    std::ranges::reverse(ring);
    return ring;
}

/// Joins rings that each run round the direction of travel as a face looking along it would.
void Loft(Faces& faces, const std::vector<Ring>& rings) {
    // Point i is joined to point i of the next ring, so the rings must all have the same number of
    // points. The ends stay open.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::size_t i = 0; i < rings[r].size(); ++i) {
            const std::size_t next = (i + 1) % rings[r].size();
            AddFace(faces, {rings[r][i], rings[r][next], rings[r + 1][next], rings[r + 1][i]});
        }
    }
}

// Each cap is a single face, so the end rings must be convex, and there must be at least one ring.
// The first is reversed to look back against the direction of travel. A ring shrunk to a point
// gets no cap, as AddFace drops it.
Faces CappedLoft(const std::vector<Ring>& rings) {
    Faces faces;
    Loft(faces, rings);
    AddFace(faces, Reversed(rings.front()));
    AddFace(faces, rings.back());
    return faces;
}

/// Half a step round, so that a flat side rather than an edge faces each axis.
float SideAngle(int side, int sides) {
    // With 4 sides the angles are 45, 135, 225 and 315 degrees, which sets the sides square to x
    // and z.
    return (static_cast<float>(side) + 0.5F) * 2 * HalfTurn / static_cast<float>(sides);
}

// Turns a profile of (radius, height) points round the y axis, one ring for each point. The rings
// run from +z towards +x, so Loft makes faces that look outwards where the profile climbs; a
// falling one would turn them inwards.
std::vector<Ring> Revolve(const std::vector<Vec2>& profile, int sides) {
    std::vector<Ring> rings;
    for (const Vec2 point : profile) {
        Ring& ring = rings.emplace_back();
        for (int side = 0; side < sides; ++side) {
            const float angle = SideAngle(side, sides);
            ring.emplace_back(point.x * std::sin(angle), point.y, point.x * std::cos(angle));
        }
    }
    return rings;
}

int SidesOr(ShapeDetail detail, int fallback) {
    return detail.Sides > 0 ? detail.Sides : fallback;
}

// Adds steps + 1 points, both ends included, so `steps` must be above 0. Angles are in radians.
void AddArc(std::vector<Vec2>& profile, Vec2 center, float radius, float from, float to, int steps) {
    for (int step = 0; step <= steps; ++step) {
        const float angle = glm::mix(from, to, static_cast<float>(step) / static_cast<float>(steps));
        profile.push_back(center + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
}

std::vector<Vec2> Pairs(Sizes numbers) {
    std::vector<Vec2> pairs;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        pairs.emplace_back(numbers[i], numbers[i + 1]);
    }
    return pairs;
}

// Makes six sides, twelve edge strips and eight corner triangles. With a bevel of 0 the strips and
// triangles collapse and AddFace keeps just the sides.
Faces Box(Sizes sizes, ShapeDetail detail) {
    const Vec3 half = Vec3(sizes[0], sizes[1], sizes[2]) / 2.0F;
    const float bevel = std::min({detail.Bevel, half.x, half.y, half.z});
    // The corner with the given signs of the flat side that looks along `axis`.
    const auto corner = [&](Vec3 signs, int axis) {
        // For sizes 2, 1, 1 and a bevel of 0.1, the corner of the x side is (1, 0.4, 0.4) and that
        // of the y side (0.9, 0.5, 0.4).
        Vec3 point = half - bevel;
        point[axis] = half[axis];
        return point * signs;
    };
    Faces faces;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const auto signs = [&](float alongAxis, float alongU, float alongV) {
            Vec3 result;
            result[axis] = alongAxis;
            result[u] = alongU;
            result[v] = alongV;
            return result;
        };
        for (const float s : {-1.0F, 1.0F}) {
            AddFace(faces, {corner(signs(s, -1, -1), axis), corner(signs(s, 1, -1), axis), corner(signs(s, 1, 1), axis),
                            corner(signs(s, -1, 1), axis)});
            for (const float t : {-1.0F, 1.0F}) {
                AddFace(faces, {corner(signs(-1, s, t), u), corner(signs(1, s, t), u), corner(signs(1, s, t), v),
                                corner(signs(-1, s, t), v)});
            }
        }
    }
    for (unsigned bits = 0; bits < 8; ++bits) {
        const Vec3 signs(bits & 1U ? 1 : -1, bits & 2U ? 1 : -1, bits & 4U ? 1 : -1);
        AddFace(faces, {corner(signs, 0), corner(signs, 1), corner(signs, 2)});
    }
    for (ShapeFace& face : faces) {
        // The loops above do not keep to one winding. The box is convex and centred on the origin,
        // so a face whose normal points back towards the origin is turned round.
        if (glm::dot(AreaNormal(face), face.front().Position) < 0) {
            std::ranges::reverse(face);
        }
    }
    return faces;
}

Faces Wedge(Sizes sizes, ShapeDetail) {
    const Vec3 h = Vec3(sizes[0], sizes[1], sizes[2]) / 2.0F;
    const auto side = [&](float x) { return Ring{{x, -h.y, -h.z}, {x, h.y, h.z}, {x, -h.y, h.z}}; };
    return CappedLoft({side(-h.x), side(h.x)});
}

// Sizes are the bottom radius, the height and, if given, the top radius. For 1, 4 and a bevel of
// 0.25 the profile is (0.75, -2), (1, -1.75), (1, 1.75), (0.75, 2).
Faces Cylinder(Sizes sizes, ShapeDetail detail) {
    const float bottom = sizes[0];
    const float top = sizes.size() > 2 ? sizes[2] : bottom;
    const float y = sizes[1] / 2;
    const float bevel = std::min({detail.Bevel, bottom, top, y});
    return CappedLoft(
        Revolve({{bottom - bevel, -y}, {bottom, bevel - y}, {top, y - bevel}, {top - bevel, y}}, SidesOr(detail, 8)));
}

Faces Cone(Sizes sizes, ShapeDetail detail) {
    return CappedLoft(Revolve({{sizes[0], -sizes[1] / 2}, {0, sizes[1] / 2}}, SidesOr(detail, 8)));
}

// Turns an arc of the unit circle, from `fromAngle` up to the pole, then stretches it by one
// radius or by one for each axis. Two steps at least keep a ring between the ends.
Faces Ellipsoid(Sizes sizes, int sides, float fromAngle, int steps) {
    std::vector<Vec2> profile;
    AddArc(profile, {}, 1, fromAngle, HalfTurn / 2, std::max(steps, 2));
    std::vector<Ring> rings = Revolve(profile, sides);
    for (Ring& ring : rings) {
        for (Vec3& point : ring) {
            point *= sizes.size() == 3 ? Vec3(sizes[0], sizes[1], sizes[2]) : Vec3(sizes[0]);
        }
    }
    return CappedLoft(rings);
}

Faces Sphere(Sizes sizes, ShapeDetail detail) {
    const int sides = SidesOr(detail, 8);
    return Ellipsoid(sizes, sides, -HalfTurn / 2, (sides + 1) / 2);
}

Faces Dome(Sizes sizes, ShapeDetail detail) {
    const int sides = SidesOr(detail, 8);
    // 8 sides give 2 steps of 45 degrees, as wide as the sides. The ring at y = 0 gets a flat cap.
    return Ellipsoid(sizes, sides, 0, (sides + 2) / 4);
}

Faces Capsule(Sizes sizes, ShapeDetail detail) {
    const int sides = SidesOr(detail, 8);
    const int steps = std::max((sides + 2) / 4, 1);
    // The height includes the round ends: radius 0.5 and height 2 put their centres at y = -0.5
    // and 0.5. A height below twice the radius gives a sphere.
    const float y = std::max(sizes[1] / 2 - sizes[0], 0.0F);
    std::vector<Vec2> profile;
    AddArc(profile, {0, -y}, sizes[0], -HalfTurn / 2, 0, steps);
    AddArc(profile, {0, y}, sizes[0], 0, HalfTurn / 2, steps);
    return CappedLoft(Revolve(profile, sides));
}

Faces Torus(Sizes sizes, ShapeDetail detail) {
    const int sides = SidesOr(detail, 10);
    std::vector<Vec2> profile;
    // The circle ends where it began, so the tube needs no caps. It climbs at the outer rim, which
    // makes the faces look outwards.
    AddArc(profile, {sizes[0], 0}, sizes[1], 0, 2 * HalfTurn, sides < 10 ? 4 : 6);
    Faces faces;
    Loft(faces, Revolve(profile, sides));
    return faces;
}

Faces Lathe(Sizes sizes, ShapeDetail detail) {
    return CappedLoft(Revolve(Pairs(sizes), SidesOr(detail, 8)));
}

Faces Rod(Sizes sizes, ShapeDetail detail) {
    Ring path;
    for (std::size_t i = 1; i < sizes.size(); i += 3) {
        path.emplace_back(sizes[i], sizes[i + 1], sizes[i + 2]);
        // Equal neighbours have no direction between them, and normalizing their difference would
        // give NaN.
        if (path.size() > 1 && glm::distance(path.back(), path[path.size() - 2]) < Tiny) {
            throw Exception("a rod passes the same point twice in a row");
        }
    }
    const int sides = SidesOr(detail, 4);
    std::vector<Ring> rings;
    // The start must not be parallel to the first piece, or nothing would be left of it after the
    // projection below.
    Vec3 across = std::abs(glm::normalize(path[1] - path[0]).x) < 0.9F ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vec3 in = i > 0 ? glm::normalize(path[i] - path[i - 1]) : Vec3(0);
        const Vec3 out = i + 1 < path.size() ? glm::normalize(path[i + 1] - path[i]) : Vec3(0);
        const Vec3 along = glm::normalize(in + out);
        // Carrying the previous direction on, less its part along the path, keeps the sides of
        // neighbouring rings in line, so that Loft does not twist the rod.
        across = glm::normalize(across - along * glm::dot(across, along));
        Ring& ring = rings.emplace_back();
        for (int side = 0; side < sides; ++side) {
            const float angle = SideAngle(side, sides);
            ring.push_back(path[i] +
                           sizes[0] * (across * std::cos(angle) + glm::cross(along, across) * std::sin(angle)));
        }
    }
    return CappedLoft(rings);
}

// Twice the signed area of the triangle, positive when it runs counter-clockwise: (0, 0), (1, 0),
// (0, 1) gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Ear clipping of a counter-clockwise outline, as indices into it.
std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<std::size_t> left(outline.size());
    std::ranges::generate(left, [next = std::size_t{0}]() mutable { return next++; });
    std::vector<std::array<std::size_t, 3>> triangles;
    for (std::size_t at = 0, misses = 0; left.size() > 2; at %= left.size()) {
        const std::array ear{left[(at + left.size() - 1) % left.size()], left[at], left[(at + 1) % left.size()]};
        const Vec2 a = outline[ear[0]];
        const Vec2 b = outline[ear[1]];
        const Vec2 c = outline[ear[2]];
        // An ear is refused when its corner bends inwards or another point lies in or on it.
        // Points equal to a corner are passed over, and an ear of almost no area skips the point
        // test, so points along a straight line can be cut off.
        const bool blocked = Turn(a, b, c) < -Tiny * Tiny ||
                             std::ranges::any_of(
                                 left,
                                 [&](std::size_t other) {
                                     const Vec2 p = outline[other];
                                     return p != a && p != b && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 &&
                                            Turn(c, a, p) >= 0 && Turn(a, b, c) > Tiny * Tiny;
                                 });
        if (!blocked) {
            triangles.push_back(ear);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            misses = 0;
        } else if (++at, ++misses > left.size()) {
            // More misses than points left means that a full round found no ear.
            throw Exception("an outline crosses itself");
        }
    }
    return triangles;
}

// Moves each corner of a counter-clockwise outline inwards, so that its edges shift by `inset`.
// Where (1, 0) turns into (0, 1) the mitre is (-1, 1), one inset from both edges. Neighbouring
// points must differ, even for an inset of 0, or the result is NaN.
Ring OutlineRing(const std::vector<Vec2>& outline, float inset, float z) {
    Ring ring;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 in = glm::normalize(outline[i] - outline[(i + outline.size() - 1) % outline.size()]);
        const Vec2 out = glm::normalize(outline[(i + 1) % outline.size()] - outline[i]);
        // The divisor nears 0 where the outline almost doubles back; the floor limits how far such
        // a corner moves.
        const Vec2 mitre = Vec2(-in.y - out.y, in.x + out.x) / std::max(1 + glm::dot(in, out), 0.15F);
        ring.emplace_back(outline[i] + mitre * inset, z);
    }
    return ring;
}

Faces ExtrudeOutline(std::vector<Vec2> outline, float depth, float bevel) {
    // OutlineRing cannot take equal neighbours, and an outline may repeat its first point at the
    // end.
    outline.erase(std::ranges::unique(outline).begin(), outline.end());
    if (outline.size() > 1 && outline.front() == outline.back()) {
        outline.pop_back();
    }
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        area += Turn({}, outline[i], outline[(i + 1) % outline.size()]);
    }
    // The sum is twice the signed area, so a negative one means clockwise, while Triangulate,
    // OutlineRing and the facing of the sides need counter-clockwise.
    if (area < 0) {
        std::ranges::reverse(outline);
    }
    const float z = depth / 2;
    bevel = std::min(bevel, z);
    const std::vector<Ring> rings{OutlineRing(outline, bevel, -z), OutlineRing(outline, 0, bevel - z),
                                  OutlineRing(outline, 0, z - bevel), OutlineRing(outline, bevel, z)};
    Faces faces;
    Loft(faces, rings);
    // The outline may be concave, so its ends are cut into triangles instead of capped whole. The
    // indices also fit the inset rings, which keep the outline's order.
    for (const auto [a, b, c] : Triangulate(outline)) {
        AddFace(faces, {rings[0][c], rings[0][b], rings[0][a]});
        // At depth 0 the sides collapse and both ends coincide, so just the one looking towards -z
        // is made.
        if (depth > 0) {
            AddFace(faces, {rings[3][a], rings[3][b], rings[3][c]});
        }
    }
    return faces;
}

Faces Extrude(Sizes sizes, ShapeDetail detail) {
    return ExtrudeOutline(Pairs(sizes.subspan(1)), sizes[0], detail.Bevel);
}

Faces Star(Sizes sizes, ShapeDetail detail) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 2 * static_cast<int>(sizes[0]); ++i) {
        // With 5 in the first size there are 10 corners, 36 degrees apart, starting straight up
        // and alternating between the two radii.
        const float angle = static_cast<float>(i) * HalfTurn / sizes[0];
        outline.push_back(Vec2(std::sin(angle), std::cos(angle)) * sizes[i % 2 == 0 ? 1 : 2]);
    }
    return ExtrudeOutline(outline, sizes[3], detail.Bevel);
}

Faces SingleFace(const Ring& points) {
    Faces faces;
    AddFace(faces, points);
    return faces;
}

Faces Quad(Sizes sizes, ShapeDetail) {
    const float x = sizes[0] / 2;
    const float y = sizes[1] / 2;
    return SingleFace({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
}

Faces Disc(Sizes sizes, ShapeDetail detail) {
    Ring ring = Revolve({{sizes[0], 0}}, SidesOr(detail, 8)).front();
    for (Vec3& point : ring) {
        // Stands the ring up from the xz plane into the xy plane. The swap also mirrors it, so it
        // looks towards -z as Quad does.
        std::swap(point.y, point.z);
    }
    return SingleFace(ring);
}

Ring FloorRing(float x, float z) {
    return {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
}

Faces Floor(Sizes sizes, ShapeDetail) {
    return SingleFace(FloorRing(sizes[0] / 2, sizes[1] / 2));
}

Faces Shadow(Sizes sizes, ShapeDetail) {
    const float x = sizes[0] / 2;
    const float z = sizes[1] / 2;
    // The rim takes at most 70 percent of the smaller half, so a core remains: 2 by 1 gives a rim
    // of 0.35 round a core of 1.3 by 0.3.
    const float soft = std::min(0.4F, std::min(x, z) * 0.7F);
    Faces faces = SingleFace(FloorRing(x - soft, z - soft));
    Loft(faces, {FloorRing(x, z), FloorRing(x - soft, z - soft)});
    for (ShapeFace& face : faces) {
        for (ShapeCorner& corner : face) {
            // Corners of the outer ring hold x or -x unchanged, so the exact comparison finds
            // them.
            corner.Rgba.w = std::abs(corner.Position.x) == x ? 0 : 1;
        }
    }
    return faces;
}

struct ShapeKind {
    std::string_view Name;
    Faces (*Make)(Sizes, ShapeDetail);
    /// It takes `Least` sizes, and more in steps of `Step` up to `Most`.
    std::size_t Least, Step, Most;
    ShapeShading Shading;
};

/// Rounded: smooth across the steps round it, sharp at its ends.
constexpr ShapeShading Round{.Smooth = true};
/// Sharp at the right angles of its sides and at the corners of an outline, round across a bevel (45 degrees, and 35
/// at a corner) and along a curve of an outline.
constexpr ShapeShading Bevelled{.Smooth = true, .Crease = 50};

constexpr std::size_t Any = 9999;
// `Least` must cover every size that a maker reads without asking for the count. A row without
// shading is flat, and 1, 2, 3 allows one or three sizes.
constexpr ShapeKind Kinds[] = {
    {"box", Box, 3, 1, 3, Bevelled},
    {"wedge", Wedge, 3, 1, 3},
    {"cyl", Cylinder, 2, 1, 3, Round},
    {"cone", Cone, 2, 1, 2, Round},
    {"sphere", Sphere, 1, 2, 3, Round},
    {"dome", Dome, 1, 2, 3, Round},
    {"capsule", Capsule, 2, 1, 2, Round},
    {"torus", Torus, 2, 1, 2, Round},
    {"lathe", Lathe, 4, 2, Any, Round},
    {"rod", Rod, 7, 3, Any, Round},
    {"extrude", Extrude, 7, 2, Any, Bevelled},
    {"star", Star, 4, 1, 4, Bevelled},
    {"quad", Quad, 2, 1, 2},
    {"disc", Disc, 1, 1, 1},
    {"floor", Floor, 2, 1, 2},
    {"shadow", Shadow, 2, 1, 2},
};

const ShapeKind* FindKind(std::string_view name) {
    const auto* found = std::ranges::find(Kinds, name, &ShapeKind::Name);
    return found == std::end(Kinds) ? nullptr : found;
}

/// The part of a face on one side of the plane at `z`.
ShapeFace Clip(const ShapeFace& face, float z, float side) {
    ShapeFace kept;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const ShapeCorner& a = face[i];
        const ShapeCorner& b = face[(i + 1) % face.size()];
        const float fromA = (a.Position.z - z) * side;
        const float fromB = (b.Position.z - z) * side;
        // A corner on the plane belongs to both sides, and the product below is then 0, so no
        // second point is added there.
        if (fromA >= 0) {
            kept.push_back(a);
        }
        if (fromA * fromB < 0) {
            // From the nearer end, so that both faces of an edge get the very same point.
            const ShapeCorner& from = a.Position.z < b.Position.z ? a : b;
            const ShapeCorner& to = a.Position.z < b.Position.z ? b : a;
            const float t = (z - from.Position.z) / (to.Position.z - from.Position.z);
            kept.push_back({Vec3(Vec2(from.Position + (to.Position - from.Position) * t), z),
                            from.Normal + (to.Normal - from.Normal) * t, from.Rgba + (to.Rgba - from.Rgba) * t});
        }
    }
    return kept;
}

} // namespace

bool IsShapeName(std::string_view name) {
    return FindKind(name) != nullptr;
}

// The name must be one that IsShapeName accepts, as the entry is used without a test for null. The
// same holds for MakeShape.
ShapeShading DefaultShading(std::string_view name) {
    return FindKind(name)->Shading;
}

std::vector<ShapeFace> MakeShape(std::string_view name, std::span<const float> sizes, ShapeDetail detail) {
    const ShapeKind& kind = *FindKind(name);
    // A rod may have 7, 10 or 13 sizes but not 9. Testing `Least` first keeps the unsigned
    // subtraction from wrapping.
    if (sizes.size() < kind.Least || sizes.size() > kind.Most || (sizes.size() - kind.Least) % kind.Step != 0) {
        throw Exception(fmt::format("a {} cannot have {} sizes", name, sizes.size()));
    }
    return kind.Make(sizes, detail);
}

// Sums the cross products of a fan of triangles from the first corner, so a unit square gives 1 +
// 1 = 2 and fewer than three corners give zero.
Vec3 AreaNormal(const ShapeFace& face) {
    Vec3 sum(0);
    for (std::size_t i = 2; i < face.size(); ++i) {
        sum += glm::cross(face[i - 1].Position - face[0].Position, face[i].Position - face[0].Position);
    }
    return sum;
}

void ShadeFaces(std::vector<ShapeFace>& faces, float crease) {
    const bool smooth = crease > 0;
    const float sharpEdgeCosine = std::cos(glm::radians(crease));
    // Normalizing a face without area would give NaN. This must come before the normals are
    // gathered, as both lists share their indices.
    std::erase_if(faces, [](const ShapeFace& face) { return glm::length(AreaNormal(face)) < Tiny * Tiny; });
    std::vector<Vec3> normals;
    std::ranges::transform(faces, std::back_inserter(normals), AreaNormal);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Vec3 own = glm::normalize(normals[f]);
        for (ShapeCorner& corner : faces[f]) {
            const auto isHere = [&](const ShapeCorner& other) {
                return glm::distance(other.Position, corner.Position) < Tiny;
            };
            Vec3 sum(0);
            for (std::size_t g = 0; smooth && g < faces.size(); ++g) {
                // With a crease of 50, a bevel turned by 45 degrees joins in (0.71 > 0.64) and a
                // side turned by 90 does not. The corner's own face passes too.
                if (std::ranges::any_of(faces[g], isHere) &&
                    glm::dot(own, glm::normalize(normals[g])) > sharpEdgeCosine) {
                    sum += normals[g];
                }
            }
            corner.Normal = smooth ? glm::normalize(sum) : own;
        }
    }
}

// Cuts off the lower piece at each multiple and goes on with the rest, so the pieces come in order
// of rising z. A step of 0 or less returns the face whole.
std::vector<ShapeFace> SliceFace(ShapeFace face, float step) {
    constexpr float Margin = 0.25F;
    const auto [first, last] = std::ranges::minmax(face, {}, [](const ShapeCorner& c) { return c.Position.z; });
    std::vector<ShapeFace> pieces;
    if (step > 0 && last.Position.z - first.Position.z > step + Margin) {
        // The margin prevents slivers: with a step of 4, a face from 0.1 to 10 is cut at 4 and 8,
        // but one from 3.8 to 10 just at 8.
        for (float n = std::ceil((first.Position.z + Margin) / step); n * step < last.Position.z - Margin; ++n) {
            pieces.push_back(Clip(face, n * step, -1));
            face = Clip(face, n * step, 1);
        }
    }
    pieces.push_back(std::move(face));
    return pieces;
}

} // namespace kestrel::cook
