#pragma once

#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/render/Studio.h"

namespace kestrel::ui {

/// A model shown in a panel of a screen, such as a rider or a board. The model stands in a studio of its own far
/// below the world, with its own camera and light, which draw into a texture that a `RawImage` on the panel shows;
/// a sideways drag turns it. The studio and its texture go when the panel does, so a screen that unloads frees them,
/// and a hidden panel draws nothing.
/// A studio at a place of its own far below the world and from every other studio, with a camera that looks at
/// `target` from `distance` and a light, both on the preview layer. What stands below it must be on that layer too.
struct StudioFraming {
    Vec3 Target{0, 0.85f, 0};
    float Distance = 4.5f;
    float Pitch = 8; ///< Degrees by which the camera looks down.
    float FieldOfView = 30;
    Vec3 LightAngles{40, -30, 0};
    Color Background = Color::Clear;
};
[[nodiscard]] Ref<Studio> MakeStudio(const StudioFraming& framing);
/// Takes the studio down at once, frees its texture and clears the image that showed it; either may be empty.
void TakeDownStudio(Ref<Studio>& studio, const Ref<RawImage>& image);
/// The pixels that an object of the canvas covers on the screen, for a texture as sharp as the rest of it.
[[nodiscard]] glm::ivec2 PixelsCovered(SceneObject& object);

class ModelPreview final : public Component, public IDragHandler {
public:
    Ref<SceneObject> Model;   ///< The template that is shown.
    Vec3 Target{0, 0.85f, 0}; ///< The point of the model that the camera looks at.
    float Distance = 4.5f;
    float Pitch = 8; ///< Degrees by which the camera looks down.
    float FieldOfView = 30;
    float Yaw = 200;             ///< Degrees by which the model is turned.
    float DegreesPerUnit = 0.3f; ///< Turn for each canvas unit that a finger moves.
    Vec3 LightAngles{40, -30, 0};
    Color Background = Color::Clear;

    /// Null while the panel is not shown.
    [[nodiscard]] Ref<Studio> Stage() const { return _studio; }
    [[nodiscard]] Ref<SceneObject> Shown() const { return _shown; }

    [[nodiscard]] bool AcceptsDrag(Vec2 movement) const override;
    void OnDrag(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    KESTREL_FIELDS(Model, Target, Distance, Pitch, FieldOfView, Yaw, DegreesPerUnit, LightAngles, Background)
    KESTREL_OPTIONAL(Model)

private:
    void Build();
    void Tear();
    void Turn();

    Ref<Studio> _studio;
    Ref<SceneObject> _shown;
    Ref<RawImage> _image;
};

} // namespace kestrel::ui
