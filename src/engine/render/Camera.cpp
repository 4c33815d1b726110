/*
 * Turns the pose of a camera's object, its field of view and its picture size into matrices and
 * point conversions. Enabling and disabling keep the RenderWorld's lists of cameras and lights,
 * which Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/base/Application.h"
#include "engine/render/RenderWorld.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace kestrel::engine {
namespace {

/// Pixels per unit, at a distance of 1.
float FocalLength(const Camera& camera) {
    return camera.PixelSize().y / 2 / std::tan(glm::radians(camera.FieldOfView / 2));
}

} // namespace

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : PerGame<RenderWorld>().Cameras()) {
        // The strict comparison leaves equal depths to the camera enabled earlier, as enabling
        // appends to the list.
        if (!camera->TargetTexture && (!first || camera->Depth < first->Depth)) {
            first = camera;
        }
    }
    return first;
}

Vec2 Camera::PixelSize() const {
    return TargetTexture ? Vec2(TargetTexture->Width(), TargetTexture->Height())
                         : Vec2(PerGame<Application>().ScreenSize);
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Mat4 Camera::ViewMatrix() const {
    // The scale is fixed at 1, so scaling the object does not distort the view.
    return glm::inverse(ComposeMatrix(Object().Position(), Object().Rotation(), Vec3(1)));
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    const Vec3 seen = glm::inverse(Object().Rotation()) * (point - Object().Position());
    // A depth of 0 would divide by zero, so such a point lands on the picture's centre. At 1920 by
    // 1080 and 90 degrees, a point 1 right and 2 ahead gets x = 960 + 0.5 * 540 = 1230.
    return {PixelSize() / 2.0f + (seen.z == 0 ? Vec2(0) : Vec2(seen) / seen.z * FocalLength(*this)), seen.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
    const Vec2 across = (Vec2(point) - PixelSize() / 2.0f) / FocalLength(*this);
    return Object().Position() + Object().Rotation() * (Vec3(across, 1) * point.z);
}

void Camera::OnEnable() {
    PerGame<RenderWorld>()._cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(PerGame<RenderWorld>()._cameras, this);
}

void DirectionalLight::OnEnable() {
    PerGame<RenderWorld>()._lights.push_back(this);
}

void DirectionalLight::OnDisable() {
    std::erase(PerGame<RenderWorld>()._lights, this);
}

} // namespace kestrel::engine
