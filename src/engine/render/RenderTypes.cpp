#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace kestrel::engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Material, RenderPipeline, MeshRenderer, SkinnedMeshRenderer, Camera, DirectionalLight>();
    types.AddImporter<Texture>(".png", [](const AssetFile& file) {
        auto texture = Texture::FromPng(file.Bytes(), file.Name());
        texture->Mipmaps = true;
        return texture;
    });
    types.AddImporter<Mesh>(".glb",
                            [](const AssetFile& file) { return std::make_shared<Mesh>(ReadGlb(file.Bytes())); });
}

} // namespace kestrel::engine
