/*
 * Shows a swipe as a bar laid from its start towards its end, with a line of text. While
 * `ShowGestures` is on, the system hands the gesture events to the screen, which skips whatever is
 * not a swipe and overwrites the swipe before. While it is off, the screen is inactive and the
 * events are passed over.
 */
#include "debug/systems/overlays/DebugGestureSystem.h"

#include "core/features/DebugSettings.h"
#include "engine/canvas/layout/UIRect.h"
#include "ui/library/UIView.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

namespace kestrel::debug {
namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    // `toupper` is undefined for negative values, hence the unsigned parameter.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string Text(Vec2 point) {
    return fmt::format("({:.1f}, {:.1f})", point.x, point.y);
}

bool IsSwipe(ui::Gesture gesture) {
    using ui::Gesture;
    return gesture == Gesture::Up || gesture == Gesture::Down || gesture == Gesture::Left || gesture == Gesture::Right;
}

} // namespace

void ScreenDebugGesture::ClearGestureInfo() {
    _info->SetText("");
    if (_infoPanel) {
        _infoPanel->SetActive(false);
    }
    UIRect& bar = UIRect::Of(*_gestureImageTransform);
    // Only the length goes to 0; the width is the bar's thickness and is kept for the next swipe.
    bar.SetSizeDelta({bar.SizeDelta().x, 0});
}

void ScreenDebugGesture::HandleGestureEvent(const run::GestureEvent& e) {
    if (!IsSwipe(e.Gesture)) {
        return;
    }
    const std::string info =
        fmt::format("Gesture {} began at {} ended at {}", Upper(boost::describe::enum_to_string(e.Gesture, "None")),
                    Text(e.Began), Text(e.Ended));
    SetGestureInfo(info, e.Began, e.Ended, e.Gesture);
}

void ScreenDebugGesture::SetGestureInfo(std::string_view info, Vec2 start, Vec2 end, ui::Gesture gesture) {
    using ui::Gesture;
    _info->SetText(info);
    if (_infoPanel) {
        _infoPanel->SetActive(true);
    }
    // Measured along the swipe's own axis only: an upward swipe from (100, 100) to (130, 400)
    // gives 300, without the sideways 30.
    float length = 0;
    if (gesture == Gesture::Up || gesture == Gesture::Down) {
        length = std::abs(end.y - start.y);
    } else if (gesture == Gesture::Left || gesture == Gesture::Right) {
        length = std::abs(end.x - start.x);
    }
    UIRect& bar = UIRect::Of(*_gestureImageTransform);
    bar.SetSizeDelta({bar.SizeDelta().x, length});
    bar.SetAnchoredPosition(start);
    const Vec2 offset = end - start;
    const float distance = glm::length(offset);
    float angle = 0;
    // A swipe that ends where it began has no direction, and dividing by its zero length would
    // give NaN, so the angle stays 0. The clamp guards `acos` in the same way against a dot
    // product that rounding has pushed past 1.
    if (distance > 0.00001f) {
        const Vec2 direction = offset / distance;
        angle = glm::degrees(std::acos(std::clamp(glm::dot(direction, Vec2(0, 1)), -1.0f, 1.0f)));
    }
    // `acos` gives 0 to 180 degrees from straight up but not the side, which comes from x. A swipe
    // to the right has the angle 90 and turns by -90, clockwise; one to the left turns by +90.
    const float turn = start.x > end.x ? angle : -angle;
    _gestureImageTransform->SetLocalRotation(glm::angleAxis(glm::radians(turn), Vec3(0, 0, 1)));
}

Task<> DebugGestureSystem::Load(EcsSystems&) {
    _screen = co_await ui::UIViews::Get(ui::Views::Debug).TryLoad<ScreenDebugGesture>(AssetRef{std::string(Template)});
}

void DebugGestureSystem::Run(EcsSystems&) {
    // The load can leave the screen empty, and then there is nothing to show or switch.
    if (!_screen) {
        return;
    }
    const bool shown = _shared->Debug->ShowGestures;
    if (_screen->Active() != shown) {
        _screen->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    for (const run::GestureEvent& event : _shared->Events.All<run::GestureEvent>()) {
        _screen->HandleGestureEvent(event);
    }
}

void DebugGestureSystem::Destroy(EcsSystems&) {
    if (_screen) {
        ui::UIViews::Unload(_screen);
    }
}

} // namespace kestrel::debug
