#pragma once

#include "core/container/DiContainer.h"
#include "engine/scene/SceneObject.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

enum class UIScreenLayoutState { None, Deactivated, Active };

struct UIScreenLayoutData {
    UIScreenLayoutState State = UIScreenLayoutState::None; ///< `None` for a screen outside the layouts.
    int LayoutID = -1;
    int ScreenID = -1;
};

/// A screen that takes an argument; its layout hands it over just before the screen becomes active.
class IWithActivationContext {
public:
    virtual void ApplyContext(const UIActivationContext& context) = 0;

protected:
    ~IWithActivationContext() = default;
};

/// An active screen, or a component registered with it, that wants to hear when its layout has changed.
class IWithRefreshOnLayoutChange {
public:
    virtual void OnLayoutRefresh() = 0;

protected:
    ~IWithRefreshOnLayoutChange() = default;
};

/// The component on the root of a screen's template. A view builds the screen inactive, making each component of it
/// through the view's container, so that a class which lists `Dependencies` has its services from its constructor on;
/// below the screen, a component may also ask for `UIView` and `UIScreen`. The screen wakes when it is first shown.
///
///     class ScreenPause : public UIScreen {
///     public:
///         using Dependencies = Needs<SharedData&>;
///         explicit ScreenPause(SharedData& shared) : _shared(shared) {}      // held in a `ServiceRef<SharedData>`
///         ScreenPause() = default;                      // the pattern in the template, which is only copied
///         KESTREL_FIELDS_AFTER(UIScreen, _buttonResume)
///         void Awake() override { _buttonResume->Clicked.Add([this] { Resume(); }); }
class UIScreen : public Component {
public:
    UIScreenLayoutData Layout;
    /// Components add themselves when they are enabled, and leave when they are disabled.
    std::vector<Ref<IWithRefreshOnLayoutChange>> ComponentsRefreshOnLayouts;

    [[nodiscard]] bool Active() const { return Object().ActiveSelf(); }
    void SetActive(bool active) { Object().SetActive(active); }
    /// Whether there is anything of it to see.
    [[nodiscard]] virtual bool IsShown() const { return Active(); }
    /// The world is silent while such a screen is active.
    [[nodiscard]] bool IsFullScreen() const { return _isFullScreen; }
    /// The layout that this screen stands in.
    [[nodiscard]] UILayoutCommands OwnLayout() const { return UILayouts::Get(Layout.LayoutID); }

    /// For the layout system.
    [[nodiscard]] int DrawPosition() const { return Object().SiblingIndex(); }
    void NotifyLayoutChanged();
    virtual void AddTypedInstance(EcsWorld&, Entity) {}
    virtual void RemoveTypedInstance(EcsWorld&, Entity) {}

    KESTREL_FIELDS(_isFullScreen)

private:
    bool _isFullScreen = false;
};

} // namespace kestrel::ui
