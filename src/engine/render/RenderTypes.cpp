#include "engine/render/RenderTypes.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace kestrel::engine {

namespace {

[[nodiscard]] bool HasTriangles(const MeshData& mesh) {
    return !mesh.Vertices.empty() && (!mesh.OpaqueIndices.empty() || !mesh.TranslucentIndices.empty());
}

/// A model that takes the place of one of the package's gives a mesh wherever the package's gives one: the game draws
/// the package's where it does not, and reports the file, rather than leaving a hole in the world (a ground without
/// its rails, a rider without a body).
std::shared_ptr<Mesh> ReadModel(const AssetFile& file) {
    MeshData mesh = ReadGlb(file.Bytes());
    Assets* assets = FindPerGame<Assets>();
    if (HasTriangles(mesh) || !assets || assets->Files.OriginOf(file.Name()).empty()) {
        return std::make_shared<Mesh>(std::move(mesh));
    }
    if (const std::optional<std::string> packaged = assets->Files.PackageBytes(file.Name())) {
        MeshData own = ReadGlb(*packaged);
        if (HasTriangles(own)) {
            PerGame<ContentFaults>().Report(file.Name(), "the model has no mesh, where the package's has one");
            return std::make_shared<Mesh>(std::move(own));
        }
    }
    return std::make_shared<Mesh>(std::move(mesh));
}

} // namespace

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Material, RenderPipeline, MeshRenderer, SkinnedMeshRenderer, Camera, DirectionalLight>();
    types.AddImporter<Texture>(".png", [](const AssetFile& file) {
        auto texture = Texture::FromPng(file.Bytes(), file.Name());
        texture->Mipmaps = true;
        return texture;
    });
    types.AddImporter<Mesh>(".glb", ReadModel);
}

} // namespace kestrel::engine
