#pragma once

#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// How a surface takes light. In a glTF file it is the name of the material.
enum class SurfaceFinish : std::uint8_t { Matte, Glow, Metal, Glass, Window, Shadow };
inline constexpr std::array<std::string_view, 6> SurfaceFinishNames{"matte", "glow",   "metal",
                                                                    "glass", "window", "shadow"};

inline constexpr int MaxJoints = 48;

struct MeshVertex {
    Vec3 Position{};
    Vec3 Normal{};
    std::array<std::uint8_t, 4> Rgba{255, 255, 255, 255};
    SurfaceFinish Finish = SurfaceFinish::Matte;
    std::uint8_t Joint = 0;

    bool operator==(const MeshVertex&) const = default;
};

struct MeshJoint {
    std::string Name;
    int Parent = -1; ///< -1 for a root.
    Vec3 Position{}; ///< The rest pose, in the parent.
    Quat Rotation{1, 0, 0, 0};
    Mat4 InverseBind{1}; ///< From the model's space to the joint's.
};

/// Triangles run clockwise when seen from the front.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> OpaqueIndices;
    std::vector<std::uint32_t> TranslucentIndices;
    std::vector<MeshJoint> Joints;
};

/// Merges all meshes of a binary glTF file's scene into one. Throws when the file is malformed.
[[nodiscard]] MeshData ReadGlb(std::string_view bytes);
[[nodiscard]] std::string WriteGlb(const MeshData& mesh);

} // namespace kestrel::engine
