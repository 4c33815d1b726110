#pragma once

#include "cook/model/ModelExpression.h"
#include "cook/model/ModelShapes.h"
#include "engine/render/MeshData.h"

#include <optional>

namespace kestrel::cook {

/// The options that a group hands down to its parts.
struct ModelStyle {
    Vec4 Bottom{1};
    Vec4 Top{1};
    std::optional<Vec4> Roof;
    SurfaceFinish Finish = SurfaceFinish::Matte;
    std::optional<bool> Smooth;
    std::optional<float> Crease; ///< In degrees.
    ShapeDetail Detail;
};

/// What a line says about one of its copies.
struct ModelPlacement {
    std::vector<float> Sizes;
    Vec3 Position{0};
    Vec3 Angles{0};
    Vec3 Scale{1};
    Vec3 Flip{1};
    Vec2 Taper{1};
    Vec2 Skew{0};
    bool Standing = false;
    bool Shown = true;
    std::vector<Vec3> Omitted;
};

/// A `repeat` or a `ring`.
struct ModelRepetition {
    int Count = 1;
    Vec3 Step{0};
    Vec3 RingAxis{0};
};

/// The words of one part, sorted by what they are for. Evaluating them throws when they are malformed.
class ModelLine {
public:
    explicit ModelLine(std::string_view text);

    /// A shape's name, "group", "joint" or "use".
    [[nodiscard]] const std::string& Kind() const { return _kind; }
    /// Of the joint, or of what is used.
    [[nodiscard]] const std::string& Name() const { return _name; }

    /// Always three; those not given count 1.
    [[nodiscard]] std::array<ModelRepetition, 3> Repetitions(const ModelScope& scope, ModelDice& dice) const;
    [[nodiscard]] std::size_t RepetitionCount() const { return _repetitions.size(); }
    /// The signs of the axes for each image, the plain one first.
    [[nodiscard]] const std::vector<Vec3>& Images() const { return _images; }
    /// Carries out the line's assignments in `scope` and returns them.
    ModelScope Assign(ModelScope& scope, ModelDice& dice) const;
    [[nodiscard]] ModelPlacement Evaluate(const ModelScope& scope, ModelDice& dice, ModelStyle& style) const;

private:
    std::string _kind;
    std::string _name;
    std::vector<std::string> _words;
    std::vector<std::vector<std::string>> _repetitions;
    std::vector<std::pair<std::string, std::string>> _assignments;
    std::vector<Vec3> _images{Vec3(1)};
};

} // namespace kestrel::cook
