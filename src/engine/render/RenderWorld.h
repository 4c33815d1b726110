#pragma once

#include "engine/base/Math.h"
#include "engine/base/Signal.h"

#include <vector>

namespace kestrel::engine {

class Camera;
class DirectionalLight;
class DrawList2D;
class Material;
class Mesh;
class Renderer;

struct FrameStatistics {
    int Triangles = 0;
    int Draws = 0;
    /// Of those draws, the ones of a still camera's scene that were not issued again, as nothing changed where they
    /// lie.
    int KeptDraws = 0;
    /// What the frame handed the device for the first time, which a software device pays for on this thread.
    int ProgramsMade = 0;
    int MeshesUploaded = 0;
    int TexturesUploaded = 0; ///< Whole or in patches.
};

/// Everything that there is to draw: `PerGame<RenderWorld>()`. It needs no graphics device; a `Display` draws it.
class RenderWorld {
public:
    /// A mesh drawn in one frame without a scene object.
    struct LooseMesh {
        std::shared_ptr<engine::Mesh> Mesh;
        Mat4 Matrix;
        std::shared_ptr<engine::Material> Material;
        int Layer = 0;
        const engine::Camera* OnlyFor = nullptr; ///< Null for every camera.
    };

    RenderWorld();

    /// Raised for every drawn frame; listeners add what lies over the scene.
    Signal<DrawList2D&> Overlay;
    /// Raised for each camera just before it draws.
    Signal<engine::Camera&> BeginCameraRendering;
    /// The height of the ground below a point, for shadows. Without one the ground is at 0.
    std::function<std::optional<float>(Vec3 from)> GroundBelow;
    /// Of the frame drawn last.
    FrameStatistics Statistics;

    void DrawMesh(LooseMesh mesh) { _looseMeshes.push_back(std::move(mesh)); }

    [[nodiscard]] const std::vector<Renderer*>& Renderers() const { return _renderers; }
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
    [[nodiscard]] const std::vector<DirectionalLight*>& Lights() const { return _lights; }
    [[nodiscard]] const std::vector<LooseMesh>& LooseMeshes() const { return _looseMeshes; }

private:
    friend class Camera;
    friend class DirectionalLight;
    friend class Renderer;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
    std::vector<LooseMesh> _looseMeshes;
    Subscription _frameStart;
};

} // namespace kestrel::engine
