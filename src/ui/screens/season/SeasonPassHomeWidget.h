#pragma once

#include "core/container/DiContainer.h"
#include "engine/scene/ComponentServices.h"
#include "ui/screens/season/SeasonTierWidget.h"

namespace kestrel::economy {
class ISeasonPassService;
class IUnlockService;
struct UnlocksCollectionConfig;
} // namespace kestrel::economy

namespace kestrel::ui {

/// Home's entry to the season pass: the season's title, the bar toward the next tier beside the current tier's number,
/// and a marker while a reward waits. A tap raises `OnClickEvent` only once the season pass is unlocked; until then a
/// line below the entry says at which level it unlocks.
class SeasonPassHomeWidget final : public Component {
public:
    using Dependencies = Needs<const economy::UnlocksCollectionConfig&>;
    explicit SeasonPassHomeWidget(const economy::UnlocksCollectionConfig& unlocks) : _unlocks(unlocks) {}
    /// The pattern in a template, which is only copied.
    SeasonPassHomeWidget() = default;

    struct Context {
        std::string Title;
        bool ShowBreadcrumb = false;
        bool Interactable = false;
    };

    Signal<> OnClickEvent;

    void SetActive(bool active) { Object().SetActive(active); }
    void SetContext(const Context& context);
    void SetProgressContext(const SeasonPassProgressBarWidget::Context& progressContext) {
        _progressBar->ApplyContext(progressContext);
    }
    void OnClick();

    [[nodiscard]] const Ref<SceneObject>& Breadcrumb() const { return _breadcrumb; }

    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

    KESTREL_FIELDS(_progressBar, _title, _breadcrumb, _button, _lockedText)

private:
    ServiceRef<const economy::UnlocksCollectionConfig> _unlocks;
    Ref<SeasonPassProgressBarWidget> _progressBar;
    Ref<Label> _title;
    Ref<SceneObject> _breadcrumb;
    Ref<Button> _button;
    Ref<Label> _lockedText;
    bool _interactable = false;
    Subscription _click;
};

/// Fills home's entry from the stored season, moving it on first when a new season has begun.
class SeasonPassHomePresenter {
public:
    SeasonPassHomePresenter(economy::ISeasonPassService& seasonPassService,
                            const economy::IUnlockService& unlockService, Ref<SeasonPassHomeWidget> widget)
        : _seasonPassService(seasonPassService), _unlockService(unlockService), _widget(std::move(widget)) {}

    /// Hides the entry when there is no season; showing it again is home's part.
    void Refresh();

private:
    void RefreshProgressBar(const economy::SeasonPassModel& model);

    economy::ISeasonPassService& _seasonPassService;
    const economy::IUnlockService& _unlockService;
    Ref<SeasonPassHomeWidget> _widget;
};

} // namespace kestrel::ui
