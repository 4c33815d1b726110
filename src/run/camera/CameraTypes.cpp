/*
 * Adds the camera's behaviour, asset and provider types to a single registry.
 */
#include "run/camera/CameraTypes.h"

#include "run/camera/CameraBehaviours.h"
#include "run/camera/CameraComponents.h"
#include "run/camera/CameraReferenceConfig.h"
#include "run/camera/KestrelCameraShake.h"
#include "run/camera/KestrelFollowCamera.h"
#include "run/flow/ConvertToEntity.h"

namespace kestrel::run {

void RegisterCameraTypes(TypeRegistry& types) {
    types.Add<CameraReferenceConfig, VirtualCameraSettings, KestrelFollowCamera, KestrelCameraShake,
              AnimationCurveNoiseSettings>();
    types.Add<CameraRigAdjustExtension, CameraCullRewrite, CopyCameraValues, AdjustRelativeToParent, MoveForward,
              DebugColliderCamera, KeepWidth>();
    // Each provider is an instance of a template, so it is added under a name of its own. That
    // name is plain text and does not change when the component or event that it wraps is renamed.
    types.AddAs<MonoProvider<CameraComponent>>("CameraComponentProvider");
    types.AddAs<MonoEventProvider<CameraTransitionInEvent>>("CameraTransitionInTrigger");
    types.AddAs<MonoEventProvider<CameraTransitionOutEvent>>("CameraTransitionOutTrigger");
}

} // namespace kestrel::run
