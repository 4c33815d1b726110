/*
 * Turns the bytes of a binary glTF model into a `MeshData` and back. `Reader` parses the file,
 * reads the joints of the first skin, then walks the scene's nodes and appends the vertices and
 * indices of their primitives to one mesh. `Writer` sorts the triangles into primitives by finish
 * and opacity, then adds the nodes of the joints and last the node of the mesh. The finish of a
 * surface travels as the name of its material. A check that fails in the reader throws a
 * `FormatException`.
 */
#include "engine/base/Exception.h"
#include "engine/render/MeshData.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>

// glTF is right-handed and keeps colours linear, so x is negated, triangles are reversed and colours are converted on
// the way in and out.
namespace kestrel::engine {
namespace {

constexpr float Gamma = 2.2f;

Vec3 OtherHand(Vec3 vector) {
    return {-vector.x, vector.y, vector.z};
}

// Flips what goes in and what comes out, so a translation of (1, 2, 3) becomes (-1, 2, 3). Two
// flips cancel, so the same function serves both directions, and a product of converted matrices
// is the converted product, which lets `ReadNode` chain them.
Mat4 OtherHand(const Mat4& matrix) {
    Mat4 flip(1);
    flip[0][0] = -1;
    return flip * matrix * flip;
}

// Good for one `Read`, which moves the mesh out.
class Reader {
public:
    explicit Reader(std::string_view bytes) {
        tinygltf::TinyGLTF loader;
        // Accepts images without decoding them, as no texture is read here.
        loader.SetImageLoader([](auto...) { return true; }, nullptr);
        std::string error;
        if (!loader.LoadBinaryFromMemory(&_file, &error, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned>(bytes.size()))) {
            throw FormatException(fmt::format("The model cannot be read: {}", error));
        }
    }

    MeshData Read() {
        // Joints come first, because `ReadVertices` checks the joint numbers of the vertices
        // against them.
        if (!_file.skins.empty()) {
            ReadJoints(_file.skins.front());
        }
        // The default scene is -1 when the file names none; the first scene is taken then.
        for (const int node : At(_file.scenes, std::max(_file.defaultScene, 0)).nodes) {
            ReadNode(At(_file.nodes, node), Mat4(1), 0);
        }
        return std::move(_mesh);
    }

private:
    static void Require(bool holds, std::string_view what) {
        if (!holds) {
            throw FormatException(fmt::format("The model cannot be read: {}", what));
        }
    }

    template <class T>
    static const T& At(const std::vector<T>& list, int index) {
        // References that the file leaves out are -1 in tinygltf, so a missing one is refused here
        // too.
        Require(index >= 0 && index < std::ssize(list), "an index is out of range");
        return list[static_cast<std::size_t>(index)];
    }

    template <class T>
    static float Component(const unsigned char* at, bool normalized) {
        T value;
        // Copied rather than cast, since the bytes need not be aligned for `T`.
        std::memcpy(&value, at, sizeof value);
        return static_cast<float>(value) / (normalized ? static_cast<float>(std::numeric_limits<T>::max()) : 1);
    }

    /// The numbers of an accessor, `width` for each element; those that it lacks are 1.
    std::vector<float> Numbers(int index, std::size_t width) const {
        const tinygltf::Accessor& accessor = At(_file.accessors, index);
        const tinygltf::BufferView& view = At(_file.bufferViews, accessor.bufferView);
        const std::vector<unsigned char>& bytes = At(_file.buffers, view.buffer).data;
        // The stride is -1 when the accessor and its view do not fit together, so it is tested
        // before it becomes unsigned.
        Require(accessor.ByteStride(view) > 0, "an accessor is malformed");
        const auto stride = static_cast<std::size_t>(accessor.ByteStride(view));
        const auto size = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(accessor.componentType));
        const auto used = std::min(width, static_cast<std::size_t>(tinygltf::GetNumComponentsInType(accessor.type)));
        // The count and the offsets are held to the buffer's size first, since huge ones could
        // wrap the sum round to a small number. The last element needs only its own bytes, not a
        // full stride: three elements of three floats at a stride of 16 need 2 * 16 + 12 = 44
        // bytes.
        Require(std::max({accessor.count, view.byteOffset, accessor.byteOffset}) <= bytes.size() &&
                    view.byteOffset + accessor.byteOffset + (accessor.count - 1) * stride + used * size <= bytes.size(),
                "an accessor leaves its buffer");
        // Filling with 1 makes a colour without alpha opaque when it is read with a width of 4.
        std::vector<float> numbers(accessor.count * width, 1);
        for (std::size_t element = 0; element < accessor.count; ++element) {
            for (std::size_t i = 0; i < used; ++i) {
                const unsigned char* at = &bytes[view.byteOffset + accessor.byteOffset + element * stride + i * size];
                numbers[element * width + i] = accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT
                                                   ? Component<float>(at, false)
                                               : size == 1 ? Component<std::uint8_t>(at, accessor.normalized)
                                               : size == 2 ? Component<std::uint16_t>(at, accessor.normalized)
                                                           : Component<std::uint32_t>(at, false);
            }
        }
        return numbers;
    }

    // Empty when the primitive lacks the attribute. Otherwise it has four numbers for each vertex,
    // so that one offset serves for all the attributes.
    std::vector<float> Attribute(const tinygltf::Primitive& primitive, const char* name, std::size_t count) const {
        const auto found = primitive.attributes.find(name);
        std::vector<float> numbers =
            found == primitive.attributes.end() ? std::vector<float>() : Numbers(found->second, 4);
        Require(numbers.empty() || numbers.size() == count * 4, "attributes differ in length");
        return numbers;
    }

    static Mat4 LocalMatrix(const tinygltf::Node& node) {
        if (node.matrix.size() == 16) {
            return OtherHand(Mat4(glm::make_mat4(node.matrix.data())));
        }
        // The file has x, y, z, w, but the quaternion's constructor takes w first.
        const auto& r = node.rotation;
        return OtherHand(
            ComposeMatrix(node.translation.size() == 3 ? Vec3(glm::make_vec3(node.translation.data())) : Vec3(0),
                          r.size() == 4 ? Quat(glm::dquat(r[3], r[0], r[1], r[2])) : Quat(),
                          node.scale.size() == 3 ? Vec3(glm::make_vec3(node.scale.data())) : Vec3(1)));
    }

    void ReadJoints(const tinygltf::Skin& skin) {
        Require(skin.joints.size() <= MaxJoints, "it has too many joints");
        const std::vector<float> binds = Numbers(skin.inverseBindMatrices, 16);
        Require(binds.size() >= skin.joints.size() * 16, "bind matrices are missing");
        for (const int index : skin.joints) {
            const Mat4 local = LocalMatrix(At(_file.nodes, index));
            // Nodes list their children but not their parent, so the parent is the joint that has
            // this one among its children. It is kept as a place in the skin's list, not as a node
            // number, and is -1 when no joint of the skin is the parent.
            const auto parent = std::ranges::find_if(
                skin.joints, [&](int other) { return std::ranges::count(At(_file.nodes, other).children, index) > 0; });
            const int parentIndex = parent == skin.joints.end() ? -1 : static_cast<int>(parent - skin.joints.begin());
            // The joint about to be added has the place `Joints.size()`, so its parent must have a
            // smaller one. This also refuses a joint that is its own parent.
            Require(parentIndex < std::ssize(_mesh.Joints), "a joint comes before its parent");
            _mesh.Joints.push_back({At(_file.nodes, index).name, parentIndex, Vec3(local[3]),
                                    glm::normalize(glm::quat_cast(local)),
                                    OtherHand(glm::make_mat4(&binds[_mesh.Joints.size() * 16]))});
        }
    }

    void ReadNode(const tinygltf::Node& node, const Mat4& parent, int depth) {
        // A node that is its own descendant would otherwise recurse without end.
        Require(depth < 256, "its nodes form a loop");
        const Mat4 matrix = parent * LocalMatrix(node);
        if (node.mesh >= 0) {
            for (const tinygltf::Primitive& primitive : At(_file.meshes, node.mesh).primitives) {
                // In glTF the joints alone place a skinned mesh, and the transform of its node is
                // ignored.
                ReadPrimitive(primitive, node.skin >= 0 ? Mat4(1) : matrix);
            }
        }
        for (const int child : node.children) {
            ReadNode(At(_file.nodes, child), matrix, depth + 1);
        }
    }

    void ReadPrimitive(const tinygltf::Primitive& primitive, const Mat4& matrix) {
        Require(primitive.mode == TINYGLTF_MODE_TRIANGLES && primitive.attributes.contains("POSITION") &&
                    primitive.attributes.contains("NORMAL") && primitive.indices >= 0,
                "only indexed triangles with normals are drawn");
        const tinygltf::Material material =
            primitive.material < 0 ? tinygltf::Material() : At(_file.materials, primitive.material);
        // Taken before the vertices are appended: the file counts indices from the primitive's own
        // first vertex, the mesh from the first of all.
        const std::size_t first = _mesh.Vertices.size();
        ReadVertices(primitive, material, matrix);

        const std::vector<float> indices = Numbers(primitive.indices, 1);
        auto& target = material.alphaMode == "BLEND" ? _mesh.TranslucentIndices : _mesh.OpaqueIndices;
        // A mirroring matrix turns the winding round once more, which cancels the reversal for the
        // other hand, so such triangles keep their order.
        const bool mirrored = glm::determinant(matrix) < 0;
        for (std::size_t i = 0; i < indices.size() / 3 * 3; ++i) {
            // Reversal swaps the ends of each triangle: places 3, 4, 5 are read as 5, 4, 3.
            const float index = indices[mirrored ? i : i / 3 * 3 + 2 - i % 3];
            Require(index >= 0 && index < static_cast<float>(_mesh.Vertices.size() - first),
                    "an index is out of range");
            target.push_back(static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(index));
        }
    }

    void ReadVertices(const tinygltf::Primitive& primitive, const tinygltf::Material& material, const Mat4& matrix) {
        const std::vector<float> positions = Numbers(primitive.attributes.at("POSITION"), 4);
        const std::size_t count = positions.size() / 4;
        const std::vector<float> normals = Attribute(primitive, "NORMAL", count);
        const std::vector<float> colors = Attribute(primitive, "COLOR_0", count);
        const std::vector<float> joints = Attribute(primitive, "JOINTS_0", count);
        const std::vector<float> weights = Attribute(primitive, "WEIGHTS_0", count);
        const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
        const Vec4 base = factor.size() == 4 ? Vec4(glm::make_vec4(factor.data())) : Vec4(1);
        // An unknown name gives the number of names, which the remainder below turns into 0, the
        // first finish.
        const auto finish = std::ranges::find(SurfaceFinishNames, material.name) - SurfaceFinishNames.begin();

        for (std::size_t at = 0; at < count * 4; at += 4) {
            MeshVertex& vertex = _mesh.Vertices.emplace_back();
            vertex.Position = matrix * Vec4(OtherHand(glm::make_vec3(&positions[at])), 1);
            // The 0 as fourth component keeps the matrix's translation out of the normal.
            vertex.Normal = Normalized(matrix * Vec4(OtherHand(glm::make_vec3(&normals[at])), 0));
            vertex.Finish = static_cast<SurfaceFinish>(finish % std::ssize(SurfaceFinishNames));
            const Vec4 linear = glm::clamp(colors.empty() ? base : base * glm::make_vec4(&colors[at]), 0.0f, 1.0f);
            // Only the three colours go through the gamma; alpha is linear on both sides.
            const Vec4 rgba = glm::round(Vec4(glm::pow(Vec3(linear), Vec3(1 / Gamma)), linear.w) * 255.0f);
            std::ranges::copy_n(glm::value_ptr(glm::u8vec4(rgba)), 4, vertex.Rgba.begin());
            if (!joints.empty() && !weights.empty()) {
                // A vertex follows one joint, that of its largest weight. The distance is measured
                // from the start of all the weights, so it fits `joints` directly: for the second
                // vertex, with `at` 4, a largest third weight gives 6.
                const float joint =
                    joints[static_cast<std::size_t>(std::max_element(&weights[at], &weights[at] + 4) - weights.data())];
                // Must come before the cast, which would cut a larger number down to a byte.
                Require(joint >= 0 && joint < static_cast<float>(_mesh.Joints.size()), "a joint is out of range");
                vertex.Joint = static_cast<std::uint8_t>(joint);
            }
        }
    }

    tinygltf::Model _file;
    MeshData _mesh;
};

// Refers to the mesh without copying it, so the mesh must outlive the writer.
class Writer {
public:
    explicit Writer(const MeshData& mesh) : _mesh(mesh) {
        _file.asset.version = "2.0";
        _file.defaultScene = 0;
        _file.scenes.emplace_back();
        _file.buffers.emplace_back();
        _file.meshes.emplace_back();
    }

    std::string Write() {
        // A primitive has one material, and the material carries both finish and opacity, so each
        // pair of them gets a primitive of its own.
        for (std::size_t finish = 0; finish < SurfaceFinishNames.size(); ++finish) {
            AddPrimitive(_mesh.OpaqueIndices, finish, "OPAQUE");
            AddPrimitive(_mesh.TranslucentIndices, finish, "BLEND");
        }
        // Must come before the mesh's node is added, because joint numbers serve as node numbers:
        // five joints take the nodes 0 to 4, and the mesh gets 5.
        if (!_mesh.Joints.empty()) {
            AddSkin();
        }
        _file.scenes[0].nodes.push_back(static_cast<int>(_file.nodes.size()));
        tinygltf::Node& node = _file.nodes.emplace_back();
        node.mesh = 0;
        node.skin = _mesh.Joints.empty() ? -1 : 0;
        std::ostringstream stream;
        // The flags ask for no pretty printing and for the binary form.
        tinygltf::TinyGLTF().WriteGltfSceneToStream(&_file, stream, false, true);
        return std::move(stream).str();
    }

private:
    // Appends the values to the only buffer under a view of their own and returns the accessor's
    // number. The element types used here have sizes that are multiples of 4, which keeps each
    // offset aligned as glTF wants it; a new type should do the same.
    template <class T>
    int AddAccessor(const std::vector<T>& values, int type, int component, bool normalized = false) {
        std::vector<unsigned char>& bytes = _file.buffers[0].data;
        tinygltf::BufferView& view = _file.bufferViews.emplace_back();
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = values.size() * sizeof(T);
        bytes.resize(bytes.size() + view.byteLength);
        std::memcpy(&bytes[view.byteOffset], values.data(), view.byteLength);
        tinygltf::Accessor& accessor = _file.accessors.emplace_back();
        accessor.bufferView = static_cast<int>(_file.bufferViews.size()) - 1;
        accessor.count = values.size();
        accessor.type = type;
        accessor.componentType = component;
        accessor.normalized = normalized;
        return static_cast<int>(_file.accessors.size()) - 1;
    }

    // Needs whole triangles whose three corners share a finish, as corners are picked one by one.
    void AddPrimitive(const std::vector<std::uint32_t>& allIndices, std::size_t finish, const char* alphaMode) {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        // From the mesh's vertex numbers to those in this primitive. Corners 7, 9, 7 become 0, 1,
        // 0, and vertex 7 is written once.
        std::map<std::uint32_t, std::uint32_t> renumbered;
        for (std::size_t i = 0; i < allIndices.size(); ++i) {
            const std::uint32_t index = allIndices[i / 3 * 3 + 2 - i % 3];
            if (static_cast<std::size_t>(_mesh.Vertices[index].Finish) == finish) {
                const auto [entry, isNew] = renumbered.emplace(index, static_cast<std::uint32_t>(vertices.size()));
                if (isNew) {
                    vertices.push_back(_mesh.Vertices[index]);
                }
                indices.push_back(entry->second);
            }
        }
        // Leaves out the finishes that no triangle uses, together with their material.
        if (indices.empty()) {
            return;
        }
        tinygltf::Primitive& primitive = _file.meshes[0].primitives.emplace_back();
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.indices = AddAccessor(indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        primitive.attributes = AddAttributes(vertices);
        primitive.material = static_cast<int>(_file.materials.size());
        tinygltf::Material& material = _file.materials.emplace_back();
        material.name = SurfaceFinishNames[finish];
        material.alphaMode = alphaMode;
        // Written out because glTF takes a missing factor as 1, fully metallic.
        material.pbrMetallicRoughness.metallicFactor = 0;
    }

    std::map<std::string, int> AddAttributes(const std::vector<MeshVertex>& vertices) {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        // Linear colours need 16 bits to keep dark shades apart: a byte of 10 becomes about
        // 0.0008, which is 53 of 65535 but would round to 0 of 255.
        std::vector<glm::u16vec4> colors;
        std::vector<glm::u8vec4> joints;
        Vec3 min(Infinity);
        Vec3 max(-Infinity);
        for (const MeshVertex& vertex : vertices) {
            positions.push_back(OtherHand(vertex.Position));
            min = glm::min(min, positions.back());
            max = glm::max(max, positions.back());
            normals.push_back(Normalized(OtherHand(vertex.Normal)));
            const Vec4 rgba = Vec4(glm::make_vec4(vertex.Rgba.data())) / 255.0f;
            colors.emplace_back(glm::round(Vec4(glm::pow(Vec3(rgba), Vec3(Gamma)), rgba.w) * 65535.0f));
            joints.emplace_back(vertex.Joint, 0, 0, 0);
        }
        std::map<std::string, int> attributes;
        attributes["POSITION"] = AddAccessor(positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
        // glTF requires the bounds of positions. They must be set before the next `AddAccessor`,
        // while the positions are still the last accessor.
        _file.accessors.back().minValues = {min.x, min.y, min.z};
        _file.accessors.back().maxValues = {max.x, max.y, max.z};
        attributes["NORMAL"] = AddAccessor(normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
        attributes["COLOR_0"] = AddAccessor(colors, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, true);
        if (!_mesh.Joints.empty()) {
            attributes["JOINTS_0"] = AddAccessor(joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);
            // All the weight lies on the first joint, which is the one that the reader then picks.
            attributes["WEIGHTS_0"] = AddAccessor(std::vector(vertices.size(), glm::u8vec4(255, 0, 0, 0)),
                                                  TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, true);
        }
        return attributes;
    }

    void AddSkin() {
        tinygltf::Skin skin;
        std::vector<Mat4> binds;
        // All nodes are made before the loop, so that adding children to a parent needs no growth,
        // which would leave `node` dangling.
        _file.nodes.resize(_mesh.Joints.size());
        for (const MeshJoint& joint : _mesh.Joints) {
            const int index = static_cast<int>(binds.size());
            tinygltf::Node& node = _file.nodes[binds.size()];
            node.name = joint.Name;
            node.translation = {-joint.Position.x, joint.Position.y, joint.Position.z};
            // Mirroring x keeps the turn about x and reverses those about y and z, the same as
            // `OtherHand` does to a matrix. The order is the file's, with w last.
            node.rotation = {joint.Rotation.x, -joint.Rotation.y, -joint.Rotation.z, joint.Rotation.w};
            (joint.Parent < 0 ? _file.scenes[0].nodes : _file.nodes[static_cast<std::size_t>(joint.Parent)].children)
                .push_back(index);
            skin.joints.push_back(index);
            binds.push_back(OtherHand(joint.InverseBind));
        }
        // One matrix for each joint, in the order of `skin.joints`, since the two lists are
        // matched by place.
        skin.inverseBindMatrices = AddAccessor(binds, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT);
        _file.skins.push_back(std::move(skin));
    }

    const MeshData& _mesh;
    tinygltf::Model _file;
};

} // namespace

MeshData ReadGlb(std::string_view bytes) {
    return Reader(bytes).Read();
}

// The writer is gone when this returns, so `mesh` need only last for the call.
std::string WriteGlb(const MeshData& mesh) {
    return Writer(mesh).Write();
}

} // namespace kestrel::engine
