#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestrel::engine {

class Texture;

struct Vertex2D {
    Vec2 Position{};                 ///< Screen pixels from the bottom left.
    Vec2 Uv{};                       ///< (0, 0) is the texture's top left.
    std::uint32_t Rgba = 0xffffffff; ///< From `PackColor`; multiplies the texture.
};

[[nodiscard]] std::uint32_t PackColor(const Color& color);

enum class DrawMode2D : std::uint8_t { Normal, Grayscale, Additive };

/// A rectangle in screen pixels from the bottom left.
struct ClipRect {
    Vec2 Min{};
    Vec2 Max{};

    bool operator==(const ClipRect&) const = default;
};

/// What a run of triangles is drawn with. Consecutive runs with equal states become one draw.
struct DrawState2D {
    const Texture* Image = nullptr; ///< Null is plain white. Must live until the frame is drawn.
    DrawMode2D Mode = DrawMode2D::Normal;
    std::optional<ClipRect> Clip;

    bool operator==(const DrawState2D&) const = default;
};

/// The most of what lies beneath a veil that shows through it.
constexpr float VeilSeeThrough = 0.25f;

/// Triangles drawn over the scene in the order in which they are added, with either winding.
/// Every covered pixel costs, transparent or not: leave out what is fully transparent.
class DrawList2D {
public:
    struct Batch {
        DrawState2D State;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
    };

    /// `indices` count from the first of `vertices`.
    void AddTriangles(const DrawState2D& state, std::span<const Vertex2D> vertices,
                      std::span<const std::uint16_t> indices);
    /// Four corners for each quad, in order round it.
    void AddQuads(const DrawState2D& state, std::span<const Vertex2D> corners);
    /// Notes that what was just added hides everything drawn before it inside `rect`.
    void NoteOpaque(const ClipRect& rect) { _opaque.push_back({rect, _lastAdded}); }
    /// Notes that what was just added is a plain colour over `rect` that lets at most `VeilSeeThrough` of what lies
    /// beneath show through.
    void NoteVeil(const ClipRect& rect) { _veils.push_back(rect); }
    /// Whether something opaque hides all of `rect`, and so all that the cameras draw there.
    [[nodiscard]] bool Hides(const ClipRect& rect) const;
    /// Whether a veil dims all of `rect`, so that what the cameras draw there is barely seen.
    [[nodiscard]] bool Veils(const ClipRect& rect) const;
    /// The first index that can be seen anywhere in `rect`: all before it lies under something opaque that covers the
    /// whole of `rect`.
    [[nodiscard]] std::uint32_t FirstSeen(const ClipRect& rect) const;
    /// Whether something is drawn with `image` from the index `from` on.
    [[nodiscard]] bool Shows(const Texture& image, std::uint32_t from = 0) const;
    void Clear();

    [[nodiscard]] const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<Batch>& Batches() const { return _batches; }

private:
    void Extend(const DrawState2D& state, std::size_t indexCount);

    std::vector<Vertex2D> _vertices;
    std::vector<std::uint32_t> _indices;
    struct Cover {
        ClipRect Rect;
        std::uint32_t FirstIndex = 0; ///< Of what covers it.
    };

    std::vector<Batch> _batches;
    std::vector<Cover> _opaque;
    std::vector<ClipRect> _veils;
    std::uint32_t _lastAdded = 0; ///< The first index of what was added last.
};

} // namespace kestrel::engine
