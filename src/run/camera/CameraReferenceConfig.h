#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Layers.h"
#include "gamedata/DataTag.h"
#include "run/flow/GameState.h"

namespace kestrel::run {

class CameraReferenceConfig : public Asset {
public:
    struct StateCameraTag {
        GameState StateId{};
        DataTag CameraTag;
        KESTREL_FIELDS(StateId, CameraTag)
    };
    struct LayerCullingDistance {
        LayerMask Layer;
        float CullingDistance = 0;
        KESTREL_FIELDS(Layer, CullingDistance)
    };

    AssetRef VirtualCameraBrain; ///< A template with a CameraBrain on its root.
    std::vector<StateCameraTag> DefaultStateCameras;
    std::vector<LayerCullingDistance> CullingDistances;
    DataTag RootAnimatorTag; ///< Under which timelines find the main camera's animator.
    KESTREL_FIELDS(VirtualCameraBrain, DefaultStateCameras, CullingDistances, RootAnimatorTag)

    /// By layer; the last entry that names a layer wins, and 0 is no limit.
    [[nodiscard]] std::array<float, Layers::Count> GetCullDistances() const;
};

} // namespace kestrel::run
