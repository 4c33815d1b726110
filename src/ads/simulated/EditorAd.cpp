/*
 * Runs a fake ad as an overlay driven by coroutines. Showing waits out the opening delay, builds a
 * canvas with a panel and two labels, then counts down frame by frame and settles on success or
 * failure. Closing can come from the key, from a forced failure or from outside, and both sides
 * meet in the _shouldClose flag. A full run raises OnShow, then OnSuccess if it succeeded, then
 * OnClosed; a failure has no signal of its own. The banner reuses all this with another panel
 * placement.
 */
#include "ads/simulated/EditorAd.h"

#include "engine/base/Format.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/input/Input.h"

namespace kestrel::ads {
namespace {

// The label reaches from bottomAnchor to the top of the panel: 0 covers all of it, 0.8 the upper
// fifth.
Ref<Label> AddLabel(const char* name, SceneObject& panel, float bottomAnchor) {
    const Ref<SceneObject> object = SceneObject::Create(name, panel);
    UIRect::Of(*object).SetAnchors({0, bottomAnchor}, {1, 1});
    return object->AddComponent<Label>([](Label& label) {
        label.Size = 90;
        label.MinSize = 10;
    });
}

} // namespace

bool EditorAd::CloseButtonHit() {
    return PerGame<Input>().WasKeyPressed(CloseKey);
}

Task<> EditorAd::ShowAsync() {
    _shouldClose = false;
    co_await Delay(TimeSpan::FromSeconds(_options.AdOpenDelay));
    // A close during the delay has set the flag while there was no canvas to destroy. Nothing is
    // built then, and no signal is raised.
    if (!std::exchange(_shouldClose, false)) {
        BuildOverlay();
        RunShowing().Forget();
    }
}

void EditorAd::BuildOverlay() {
    _canvas = SceneObject::Create("DUMMY_CANVAS");
    _canvas->AddComponent<Canvas>()->SortOrder = _options.CanvasSortOrder;
    SceneObject& panel = *SceneObject::Create("DUMMY_PANEL", _canvas);
    panel.AddComponent<Image>([&](Image& image) {
        image.Tint = _options.BackgroundColor;
        image.BlocksTouches = true;
    });
    _centerLabel = AddLabel("Center Label", panel, 0);
    _centerLabel->SetText(Format("SHOWING {0}\n\nTap LeftCtrl\n to close", Strings::ToUpper(_options.Name)));
    _timerLabel = AddLabel("Timer Label", panel, 0.8f);
    // Virtual, and called once the panel hangs under the canvas, since the banner reads the canvas
    // size from it.
    PlacePanel(UIRect::Of(panel));
}

Task<> EditorAd::RunShowing() {
    OnShow.Raise();
    // Unscaled time keeps the countdown running when game time is slowed or stopped. A duration of
    // 0 skips the loop and goes straight to the result.
    for (float elapsed = 0; elapsed < _options.Duration && !_shouldClose;
         elapsed += PerGame<FrameTime>().UnscaledDelta) {
        if (CloseButtonHit()) {
            CloseAd();
            co_return;
        }
        co_await NextFrame();
        SetTimerText(Format("{0} will finish in {1}", _options.Name, _options.Duration - elapsed), Color::White);
    }
    // Closed from outside during the countdown: neither success nor failure is decided.
    if (_shouldClose) {
        co_return;
    }
    // At a rate of 0.25 a draw of 0.1 fails and one of 0.6 succeeds; at 0 no number is drawn.
    if (_options.FailureRate > 0 && PerGame<Random>().Value() < _options.FailureRate) {
        ShowAdFailure();
        if (_options.FailureType == WatchFailureType::ForceClose) {
            CloseAd();
        }
    } else {
        ShowAdSuccess();
        OnSuccess.Raise();
    }
    // The result stays on screen until something closes the overlay. After a forced close the flag
    // is already set.
    while (!_shouldClose) {
        if (CloseButtonHit()) {
            CloseAd();
            co_return;
        }
        co_await NextFrame();
    }
}

Task<> EditorAd::CloseAsync() {
    // Set before the canvas test, so that a showing still in its opening delay sees it.
    _shouldClose = true;
    if (!_canvas) {
        co_return;
    }
    DestroyImmediate(_canvas);
    if (_options.AdCloseDelay > 0) {
        co_await Delay(TimeSpan::FromSeconds(_options.AdCloseDelay));
    }
    // Raised last, when the overlay is gone and the closing delay is over.
    OnClosed.Raise();
}

void EditorAd::SetTimerText(std::string_view text, Color color) {
    // The countdown sets its text right after waiting a frame, in which the overlay may have been
    // destroyed.
    if (_timerLabel) {
        _timerLabel->SetText(text);
        _timerLabel->Tint = color;
    }
}

void EditorAd::ShowAdSuccess() {
    SetTimerText(Format("{0} is finished", _options.Name), {0, 1, 0, 1});
}

void EditorAd::ShowAdFailure() {
    SetTimerText(Format("{0} has failed", _options.Name), {1, 0, 0, 1});
}

// Duration and closing delay stay 0, so a banner settles its result as soon as it shows. A failed
// one closes by itself, a successful one stays until closed.
EditorBannerAd::EditorBannerAd(float failureRate, float adOpenDelay, Color backgroundColor, std::string name,
                               int canvasSortOrder, BannerSize size, BannerPosition position)
    : EditorAd({.FailureRate = failureRate,
                .AdOpenDelay = adOpenDelay,
                .FailureType = WatchFailureType::ForceClose,
                .BackgroundColor = backgroundColor,
                .Name = std::move(name),
                .CanvasSortOrder = canvasSortOrder}),
      _bannerSize(std::move(size)),
      _bannerPosition(position) {}

void EditorBannerAd::PlacePanel(UIRect& panel) {
    if (_bannerPosition != BannerPosition::Top && _bannerPosition != BannerPosition::Bottom) {
        throw InvalidOperationException(Format("Invalid banner position '{0}'", _bannerPosition));
    }
    panel.SetAnchor(_bannerPosition == BannerPosition::Top ? UIAnchor::TopEdge : UIAnchor::BottomEdge);
    // The height follows from the canvas width: 1080 wide at a ratio of 6.4 gives 168.75. The
    // ratio must not be 0.
    panel.SetSizeDelta({0, Canvas::Of(panel.Object())->Size().x / _bannerSize.AspectRatio});
}

void ClipboardExtensions::CopyToClipboard(const std::string& text) {
    Input::SetClipboardText(text);
}

} // namespace kestrel::ads
