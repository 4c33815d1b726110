/*
 * Turns a parsed model into one mesh by walking its tree of lines. AddFile sets up a file's scope,
 * AddParts goes through a list, AddCopies multiplies a line by its mirrors and repeats, and
 * AddCopy either adds a shape or descends into a group, joint or use. What children inherit
 * travels down in Surroundings, passed by value or const reference to the lists, so that siblings
 * do not affect each other. The dice, the mesh and the joint frames are shared by the whole build,
 * which makes the order of the walk part of the result. Daylight comes last, on finished vertices.
 */
#include "cook/model/ModelBuilder.h"

#include "cook/model/ModelLine.h"
#include "engine/base/Exception.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace kestrel::cook {
namespace {

/// Marks an error that already names its line, so that the groups round it leave it alone.
class PartError : public Exception {
public:
    using Exception::Exception;
};

/// What a part takes over from the groups round it.
struct Surroundings {
    // The file that holds the current line, not always the one being built: Defs and relative
    // names are looked up from here.
    const ModelSource* File = nullptr;
    ModelScope Scope;
    ModelStyle Style;
    Mat4 ToModel{1};
    // The product of the mirrors and flips so far, 1 or -1 on each axis. EnterJoint needs it apart
    // from ToModel to take the reflection out of a joint's frame.
    Vec3 Mirrored{1};
    std::vector<Vec3> Omitted; ///< In the model's space.
    int Joint = -1;
    int Depth = 0;
};

Mat4 Moved(Vec3 by) {
    return glm::translate(Mat4(1), by);
}

Mat4 Scaled(Vec3 by) {
    return glm::scale(Mat4(1), by);
}

Mat4 Turned(float degrees, Vec3 axis) {
    return glm::rotate(Mat4(1), glm::radians(degrees), axis);
}

// Read from the right: scale first, then turns about z, x and y.
Mat4 TurnedAndScaled(const ModelPlacement& placement) {
    const Vec3 angles = placement.Angles;
    return Turned(angles.y, {0, 1, 0}) * Turned(angles.x, {1, 0, 0}) * Turned(angles.z, {0, 0, 1}) *
           Scaled(placement.Scale);
}

// Normalizes the three axis columns and leaves the fourth, the translation, alone.
Mat4 WithoutScale(Mat4 frame) {
    for (int axis = 0; axis < 3; ++axis) {
        frame[axis] = glm::normalize(frame[axis]);
    }
    return frame;
}

std::pair<float, float> HeightRange(const std::vector<ShapeFace>& faces) {
    std::pair range{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const ShapeFace& face : faces) {
        for (const ShapeCorner& corner : face) {
            range = {std::min(range.first, corner.Position.y), std::max(range.second, corner.Position.y)};
        }
    }
    return range;
}

/// Calls `visit` with each corner and its height from 0 at the shape's bottom to 1 at its top.
template <class Visit>
void ForEachByHeight(std::vector<ShapeFace>& faces, Visit visit) {
    // Measured before the first visit, so a visitor may move corners without shifting the scale. A
    // flat shape has no range to divide by and counts as all top, with height 1.
    const auto [low, high] = HeightRange(faces);
    for (ShapeFace& face : faces) {
        for (ShapeCorner& corner : face) {
            visit(face, corner, high - low > 1e-5F ? (corner.Position.y - low) / (high - low) : 1.0F);
        }
    }
}

void Transform(std::vector<ShapeFace>& faces, const Mat4& matrix) {
    for (ShapeFace& face : faces) {
        for (ShapeCorner& corner : face) {
            corner.Position = matrix * Vec4(corner.Position, 1);
        }
        // A mirroring matrix turns the winding round; reversing the corners restores it, so that
        // the face still looks outward.
        if (glm::determinant(matrix) < 0) {
            std::ranges::reverse(face);
        }
    }
}

class Builder {
public:
    // The dice start from the file's name, so a model gets the same throws each time it is built.
    // The name "A" gives 1 * 31 + 65 = 96.
    Builder(const ModelSource& source, const ModelFinder& find) : _source(source), _find(find) {
        for (const char letter : source.Name) {
            _dice.State = _dice.State * 31 + static_cast<unsigned char>(letter);
        }
    }

    // Moves the mesh out at the end, so a Builder serves for one build.
    MeshData Build(std::string_view overrides) {
        AddFile(_source, ReadOverrides(overrides), {});
        BakeDaylight(_source.Daylight);
        return std::move(_mesh);
    }

private:
    // The word "group" makes the text a valid line. Assignments then work as in a model, each
    // seeing those before it: "a=2 b=a*3" gives b = 6.
    ModelScope ReadOverrides(std::string_view text) {
        ModelScope scope;
        return ModelLine(fmt::format("group {}", text)).Assign(scope, _dice);
    }

    // The file sees the given values but not the caller's other variables. Defaults are evaluated
    // in the order written, so one may use an earlier one. A default that is overridden is not
    // evaluated and throws no dice. Style, transform and joint carry on from the caller.
    void AddFile(const ModelSource& file, ModelScope given, Surroundings around) {
        around.File = &file;
        around.Scope = std::move(given);
        for (const auto& [name, expression] : file.Params) {
            if (!around.Scope.contains(name)) {
                around.Scope[name] = EvaluateModelExpression(expression, around.Scope, _dice);
            }
        }
        AddParts(file.Parts, around);
    }

    void AddParts(const std::vector<ModelPart>& parts, const Surroundings& around) {
        for (const ModelPart& part : parts) {
            try {
                AddCopies(part, around);
            } catch (const PartError&) {
                throw;
            } catch (const Exception& error) {
                throw PartError(fmt::format("{}: \"{}\": {}", around.File->Name, part.Line, error.what()));
            }
        }
    }

    void AddCopies(const ModelPart& part, const Surroundings& around) {
        const ModelLine line(part.Line);
        const auto repetitions = line.Repetitions(around.Scope, _dice);
        // Each mirror image starts from the same dice, so that random sizes and colours match on
        // both sides.
        const ModelDice diceOfEachImage = _dice;
        for (const Vec3 image : line.Images()) {
            _dice = diceOfEachImage;
            // Counts are at most 1000 each, so the product fits an int. A count of 0 skips the
            // loop, and with it the division by that count.
            for (int copy = 0; copy < repetitions[0].Count * repetitions[1].Count * repetitions[2].Count; ++copy) {
                Surroundings inner = around;
                Mat4 repeated(1);
                // Splits the copy's number into one index per repeat, the first running fastest.
                // With counts 3 and 2, copy 4 gives i = 4 % 3 = 1, and the rest, 1, gives j = 1.
                for (std::size_t r = 0, rest = static_cast<std::size_t>(copy); r < line.RepetitionCount(); ++r) {
                    const auto& [count, step, ringAxis] = repetitions[r];
                    const auto index = static_cast<float>(rest % static_cast<std::size_t>(count));
                    rest /= static_cast<std::size_t>(count);
                    inner.Scope[std::string(1, "ijk"[r])] = index;
                    // A ring of 4 turns copy 1 by 90 degrees. Each later repeat multiplies from
                    // the left, and so moves the whole arrangement made by the earlier ones.
                    repeated = (ringAxis == Vec3(0) ? Moved(step * index)
                                                    : Turned(360 * index / static_cast<float>(count), ringAxis)) *
                               repeated;
                }
                AddCopy(part, line, image, repeated, std::move(inner));
            }
        }
    }

    void AddCopy(const ModelPart& part, const ModelLine& line, Vec3 image, const Mat4& repeated, Surroundings around) {
        // Must come before Evaluate, so that the line's own options can use the values it assigns.
        // The separate result is what a used file receives.
        ModelScope assigned = line.Assign(around.Scope, _dice);
        const ModelPlacement placement = line.Evaluate(around.Scope, _dice, around.Style);
        if (!placement.Shown) {
            return;
        }
        around.Mirrored *= image * placement.Flip;
        // Mirror and repeat go outside the line's position: a part at x = 2 lands at x = -2 when
        // mirrored, and a ring turns parts about the origin of the surrounding group.
        around.ToModel *= Scaled(image * placement.Flip) * repeated;
        // Taken before the line's own turn, so an omitted direction follows the surrounding frame,
        // its mirror and its repeat. The 0 as fourth component leaves out translation.
        for (const Vec3 direction : placement.Omitted) {
            around.Omitted.push_back(glm::normalize(Vec3(around.ToModel * Vec4(direction, 0))));
        }
        around.ToModel *= Moved(placement.Position);
        if (IsShapeName(line.Kind())) {
            if (!part.Children.empty()) {
                throw Exception("a list starts with 'group' or 'joint'");
            }
            AddShape(line.Kind(), placement, around);
            return;
        }
        // Counts nested groups, joints and uses, and stops models that use each other in a circle.
        // Shapes have returned above and do not count.
        if (++around.Depth > 32) {
            throw Exception("a model uses itself");
        }
        around.ToModel *= TurnedAndScaled(placement);
        if (line.Kind() == "joint") {
            EnterJoint(line.Name(), around);
        } else if (line.Kind() == "use") {
            Use(line.Name(), std::move(assigned), around);
        }
        AddParts(part.Children, around);
    }

    // The file's own Defs win over other files. Their parts run with the caller's full scope,
    // whereas a used file gets just the given values.
    void Use(const std::string& name, ModelScope given, const Surroundings& around) {
        if (const auto def = around.File->Defs.find(name); def != around.File->Defs.end()) {
            AddParts(def->second, around);
            return;
        }
        const std::size_t dash = name.find('-', name.rfind('/') + 1);
        const ModelSource& file = _find(*around.File, name.substr(0, dash));
        if (dash != std::string::npos) {
            const auto variant =
                std::ranges::find(file.Variants, name.substr(dash + 1), &std::pair<std::string, std::string>::first);
            if (variant == file.Variants.end()) {
                throw Exception(fmt::format("{} has no such variant", file.Name));
            }
            // merge keeps keys that are already there, so values on the use line win over those of
            // the variant.
            given.merge(ReadOverrides(variant->second));
        }
        AddFile(file, std::move(given), around);
    }

    // In a half mirrored along x the sides swap, so "ArmL" becomes "ArmR". Entering a known name
    // adds to that joint: the frame of its first entry is used again and the position on the new
    // line has no effect.
    void EnterJoint(std::string name, Surroundings& around) {
        if (around.Mirrored.x < 0 && (name.back() == 'L' || name.back() == 'R')) {
            name.back() = name.back() == 'L' ? 'R' : 'L';
        }
        const auto known = std::ranges::find(_mesh.Joints, name, &MeshJoint::Name);
        if (known != _mesh.Joints.end()) {
            around.Joint = static_cast<int>(known - _mesh.Joints.begin());
            around.ToModel = _jointFrames[static_cast<std::size_t>(around.Joint)] * Scaled(around.Mirrored);
            return;
        }
        if (_mesh.Joints.size() == MaxJoints) {
            throw Exception(fmt::format("more than {} joints", MaxJoints));
        }
        // Mirrored back: the parts are mirror images, but the joint itself stays an ordinary frame.
        _jointFrames.push_back(around.ToModel * Scaled(around.Mirrored));
        // The skeleton gets a frame without scale, while _jointFrames keeps the scale for parts
        // that enter the joint later. The parent's InverseBind makes the frame relative to the
        // parent.
        const Mat4 frame = WithoutScale(_jointFrames.back());
        const Mat4 local =
            around.Joint < 0 ? frame : _mesh.Joints[static_cast<std::size_t>(around.Joint)].InverseBind * frame;
        _mesh.Joints.push_back({name, around.Joint, Vec3(local[3]), glm::quat_cast(local), glm::inverse(frame)});
        around.Joint = static_cast<int>(_mesh.Joints.size()) - 1;
    }

    void AddShape(const std::string& kind, const ModelPlacement& placement, const Surroundings& around) {
        const ModelStyle& style = around.Style;
        std::vector<ShapeFace> faces = MakeShape(kind, placement.Sizes, style.Detail);
        // Taper and skew act in the shape's own space, growing from none at the bottom. With taper
        // 0.5 and skew 0.3, a top corner at x = 2 moves to 2 * 0.5 + 0.3 = 1.3.
        ForEachByHeight(faces, [&](const ShapeFace&, ShapeCorner& corner, float height) {
            const Vec2 moved = Vec2(corner.Position.x, corner.Position.z) * glm::mix(Vec2(1), placement.Taper, height) +
                               placement.Skew * height;
            corner.Position = {moved.x, corner.Position.y, moved.y};
        });
        Transform(faces, TurnedAndScaled(placement));
        // Runs between the shape's own turn and the group's, so the gradient follows height after
        // `rot` but ignores how the groups are turned. The roof colour goes to faces tilted less
        // than about 53 degrees from level.
        ForEachByHeight(faces, [&](const ShapeFace& face, ShapeCorner& corner, float height) {
            const bool isRoof = style.Roof && glm::normalize(AreaNormal(face)).y > 0.6F;
            corner.Rgba *= isRoof ? *style.Roof : glm::mix(style.Bottom, style.Top, height);
        });
        // For a standing part the lowest corner, after turning and scaling, is lifted or lowered
        // to the given position.
        Transform(faces, around.ToModel * Moved({0, placement.Standing ? -HeightRange(faces).first : 0, 0}));
        const ShapeShading shading = DefaultShading(kind);
        ShadeFaces(faces, style.Smooth.value_or(shading.Smooth) ? style.Crease.value_or(shading.Crease) : 0);

        const std::size_t firstVertex = _mesh.Vertices.size();
        // Vertices outside any joint get index 0, since the field is unsigned and cannot hold -1.
        const MeshVertex like{.Finish = kind == "shadow" ? SurfaceFinish::Shadow : style.Finish,
                              .Joint = static_cast<std::uint8_t>(std::max(around.Joint, 0))};
        for (ShapeFace& face : faces) {
            const Vec3 normal = glm::normalize(AreaNormal(face));
            // Drops faces whose normal lies within about 26 degrees of an omitted direction.
            if (std::ranges::none_of(around.Omitted, [&](Vec3 omitted) { return glm::dot(omitted, normal) > 0.9F; })) {
                // The slice is that of the model being built, also for parts from used files.
                for (const ShapeFace& piece : SliceFace(std::move(face), _source.Slice)) {
                    AddFace(piece, like, firstVertex);
                }
            }
        }
    }

    /// Darker at the foot of walls and lighter towards their tops, as the sky lights a street. Done on the finished
    /// vertices, which faces share only where they have the same height and normal, and so the same light.
    void BakeDaylight(const ModelDaylight& daylight) {
        if (daylight.Foot == 1 && daylight.Crown == 1) {
            return;
        }
        for (MeshVertex& vertex : _mesh.Vertices) {
            if (vertex.Finish == SurfaceFinish::Shadow || vertex.Finish == SurfaceFinish::Glow) {
                continue;
            }
            // With Foot 0.6, Crown 1 and Reach 10, a vertex at height 5 gets 0.8. The light
            // applies fully while the normal's y is at most 0.5, fades out, and is gone from 0.8
            // on.
            const float light =
                glm::mix(daylight.Foot, daylight.Crown, glm::clamp(vertex.Position.y / daylight.Reach, 0.0F, 1.0F));
            const float upright = 1 - glm::smoothstep(0.5F, 0.8F, std::abs(vertex.Normal.y));
            const float times = glm::mix(1.0F, light, upright);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                // The clamp is needed because a Crown above 1 can exceed 255. Alpha is left as it
                // is.
                vertex.Rgba[channel] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(vertex.Rgba[channel] * times), 0L, 255L));
            }
        }
    }

    /// Shares vertices with the faces added since `firstVertex`.
    void AddFace(const ShapeFace& face, MeshVertex vertex, std::size_t firstVertex) {
        std::vector<std::uint32_t> corners;
        bool translucent = vertex.Finish == SurfaceFinish::Shadow;
        for (const ShapeCorner& corner : face) {
            vertex.Position = corner.Position;
            // Rounded so that normals differing by tiny errors compare equal and their corners can
            // share a vertex.
            vertex.Normal = glm::round(corner.Normal * 1024.0F) / 1024.0F;
            for (int channel = 0; channel < 4; ++channel) {
                vertex.Rgba[static_cast<std::size_t>(channel)] =
                    static_cast<std::uint8_t>(std::lround(corner.Rgba[channel] * 255));
            }
            translucent = translucent || vertex.Rgba[3] < 255;
            auto& vertices = _mesh.Vertices;
            const auto same =
                std::find(vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex), vertices.end(), vertex);
            // Taken before push_back, which may invalidate `same`. For a new vertex it is the old
            // size, the index it is about to get.
            corners.push_back(static_cast<std::uint32_t>(same - vertices.begin()));
            if (same == vertices.end()) {
                vertices.push_back(vertex);
            }
        }
        auto& indices = translucent ? _mesh.TranslucentIndices : _mesh.OpaqueIndices;
        // A fan from the first corner: corners 0 1 2 3 give triangles 0 1 2 and 0 2 3. One
        // translucent corner sends the whole face to the translucent list.
        for (std::size_t i = 2; i < corners.size(); ++i) {
            indices.insert(indices.end(), {corners[0], corners[i - 1], corners[i]});
        }
    }

    const ModelSource& _source;
    const ModelFinder& _find;
    ModelDice _dice;
    MeshData _mesh;
    // Runs parallel to _mesh.Joints, index for index.
    std::vector<Mat4> _jointFrames;
};

} // namespace

MeshData BuildModel(const ModelSource& source, std::string_view overrides, const ModelFinder& find) {
    return Builder(source, find).Build(overrides);
}

} // namespace kestrel::cook
