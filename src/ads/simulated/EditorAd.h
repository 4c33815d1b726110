#pragma once

#include "ads/library/AdRecords.h"
#include "ads/simulated/EditorAdConfiguration.h"
#include "engine/base/Signal.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/tasks/Task.h"

namespace kestrel::ads {

/// An overlay that stands in for an ad: it counts down in real time, succeeds or fails, and is closed by the left
/// Control key. Make it with `std::make_shared`.
class EditorAd : public std::enable_shared_from_this<EditorAd> {
public:
    /// Times are seconds.
    struct Options {
        float Duration = 0;
        float FailureRate = 0;
        float AdOpenDelay = 0;
        float AdCloseDelay = 0;
        WatchFailureType FailureType = WatchFailureType::ManualClose;
        Color BackgroundColor;
        std::string Name;
        int CanvasSortOrder = 0;
    };

    explicit EditorAd(Options options) : _options(std::move(options)) {}
    virtual ~EditorAd() = default;

    Signal<> OnShow;
    Signal<> OnClosed; ///< Not raised for an overlay that was closed before it appeared.
    Signal<> OnSuccess;

    void Show() { ShowAsync().Forget(); }
    void CloseAd() { CloseAsync().Forget(); }
    /// The key that closes it, by its SDL name.
    static constexpr std::string_view CloseKey = "Left Ctrl";
    [[nodiscard]] static bool CloseButtonHit();

protected:
    virtual void PlacePanel(UIRect& panel) { panel.Stretch(); }
    virtual void ShowAdSuccess();
    virtual void ShowAdFailure();

    Ref<Label> _centerLabel;

private:
    Task<> ShowAsync();
    Task<> RunShowing();
    Task<> CloseAsync();
    void BuildOverlay();
    void SetTimerText(std::string_view text, Color color);

    Options _options;
    Ref<SceneObject> _canvas;
    Ref<Label> _timerLabel;
    bool _shouldClose = false;
};

/// A strip across the top or the bottom of the screen.
class EditorBannerAd : public EditorAd {
public:
    EditorBannerAd(float failureRate, float adOpenDelay, Color backgroundColor, std::string name, int canvasSortOrder,
                   BannerSize size, BannerPosition position);

protected:
    void PlacePanel(UIRect& panel) override;
    void ShowAdSuccess() override {}

private:
    BannerSize _bannerSize;
    BannerPosition _bannerPosition;
};

namespace ClipboardExtensions {
void CopyToClipboard(const std::string& text);
}

} // namespace kestrel::ads
