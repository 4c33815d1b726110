/*
 * Shows short messages one at a time on a plate that pops in, stays and fades out. Show begins a
 * message at once when none is on view and otherwise queues it; Update moves the phases along and,
 * once a message has left, begins the oldest one waiting.
 */
#include "ui/widgets/controls/Toast.h"

#include "engine/base/FrameLoop.h"
#include "engine/canvas/Canvas.h"

namespace kestrel::ui {
namespace {

constexpr float ComeSeconds = 0.22f;
constexpr float LeaveSeconds = 0.3f;

/// Rises past its size a little and settles, as the other panels that pop in do.
float Overshoot(float t) {
    constexpr float Back = 1.7f;
    const float u = t - 1;
    // Gives 0 at t = 0 and 1 at t = 1, and goes past 1 on the way: t = 0.5 gives 1.0875.
    return 1 + u * u * ((Back + 1) * u + Back);
}

} // namespace

void Toast::Awake() {
    if (Plate) {
        Plate->SetActive(false);
    }
}

void Toast::Show(std::string text) {
    if (_phase == Phase::Gone) {
        Begin(std::move(text));
    } else {
        _waiting.push_back(std::move(text));
    }
}

void Toast::Begin(std::string text) {
    if (Text) {
        Text->SetText(text);
    }
    _phase = Phase::Coming;
    _time = 0;
    if (Plate) {
        Plate->SetActive(true);
    }
    Look(0);
}

void Toast::Update() {
    if (_phase == Phase::Gone) {
        return;
    }
    _time += std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta);
    // The time left over goes to the next phase: 0.25 seconds into coming in becomes 0.03 of
    // staying.
    if (_phase == Phase::Coming && _time >= ComeSeconds) {
        _phase = Phase::Staying;
        _time -= ComeSeconds;
    }
    if (_phase == Phase::Staying && _time >= Seconds) {
        _phase = Phase::Leaving;
        _time -= Seconds;
    }
    if (_phase == Phase::Leaving && _time >= LeaveSeconds) {
        _phase = Phase::Gone;
        if (Plate) {
            Plate->SetActive(false);
        }
        if (!_waiting.empty()) {
            std::string next = std::move(_waiting.front());
            _waiting.pop_front();
            Begin(std::move(next));
        }
        return;
    }
    Look(_phase == Phase::Coming ? _time / ComeSeconds : _phase == Phase::Staying ? 1 : 1 + _time / LeaveSeconds);
}

void Toast::Look(float shown) {
    if (!Plate) {
        return;
    }
    // From 0 to 1 it comes in, from 1 to 2 it fades away where it stands.
    const float scale = shown < 1 ? 0.6f + 0.4f * Overshoot(shown) : 1;
    Plate->SetLocalScale(Vec3(scale, scale, 1));
    if (const Ref<CanvasGroup> group = Plate->GetComponent<CanvasGroup>()) {
        // Coming in, it is fully opaque by halfway; leaving, a shown of 1.25 gives an alpha of
        // 0.75.
        group->Alpha = shown < 1 ? Clamp01(shown * 2) : 1 - Clamp01(shown - 1);
    }
}

} // namespace kestrel::ui
