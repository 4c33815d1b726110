#pragma once

#include "debug/menu/DebugMenuBuilder.h"
#include "engine/canvas/graphics/Graphic.h"
#include "ui/library/UIScreen.h"

namespace kestrel::debug {

/// One button of the menu's tab row; it shows which tab is selected.
class ScreenDebugMenuTabButton final : public Component {
public:
    void SetLabel(std::string_view label);
    [[nodiscard]] Signal<>& onClick();
    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const { return _active; }

    KESTREL_FIELDS(_label, _button, _background, _colorActive, _colorInactive, _labelActive, _labelInactive)

private:
    Ref<Label> _label;
    Ref<engine::Button> _button;
    Ref<engine::Graphic> _background;
    Color _colorActive;
    Color _colorInactive;
    Color _labelActive;
    Color _labelInactive;
    bool _active = false;
};

/// The debug menu: a header, a row of tabs and the selected tab's panels, over the game.
class ScreenDebugMenu final : public ui::UIScreen {
public:
    /// Where a tab puts its panels; each is built at once, below those added before it.
    class IPanels {
    public:
        virtual IPanels& Add(std::shared_ptr<IDebugPanel> panel) = 0;

    protected:
        ~IPanels() = default;
    };

    struct Tab {
        std::string Title;                    ///< Shown in the header while the tab is selected.
        std::string Label;                    ///< On its button.
        std::function<void(IPanels&)> Create; ///< May be absent.
    };

    /// The panels of the open tab. It owns them until it is cleared.
    class Panels final : public IPanels {
    public:
        explicit Panels(std::shared_ptr<IDebugMenuBuilder> builder) : _builder(std::move(builder)) {}

        Panels& Add(std::shared_ptr<IDebugPanel> panel) override;
        /// Lets the destroyable panels go, in the order they came, then destroys every item.
        void Clear();
        void Update();

        [[nodiscard]] const std::vector<std::shared_ptr<IDebugPanel>>& All() const { return _panels; }

    private:
        std::shared_ptr<IDebugMenuBuilder> _builder;
        std::vector<std::shared_ptr<IDebugPanel>> _panels;
        std::vector<IDebugPanelUpdatable*> _updateables;
        std::vector<IDebugPanelDestroyable*> _destroyables;
    };

    /// Completes when the screen becomes inactive; complete while it is.
    [[nodiscard]] Task<bool> Activated() const;
    /// Makes a button for each tab and selects the first; with no tabs, one "DEFAULT" tab.
    void ConfigureTabs(std::optional<std::vector<Tab>> tabs);
    /// Builds the panels of that tab in place of those shown, scrolled to the top; an index past the tabs does nothing.
    void OnTabIndexSelected(int selected);

    [[nodiscard]] const std::vector<Tab>& Tabs() const { return _tabs; }
    [[nodiscard]] int SelectedTab() const { return _selected; }
    [[nodiscard]] Panels* CurrentPanels() const { return _panels.get(); }
    [[nodiscard]] const std::vector<Ref<ScreenDebugMenuTabButton>>& TabButtons() const { return _buttons; }
    [[nodiscard]] const Ref<engine::Button>& CloseButton() const { return _close; }
    [[nodiscard]] const Ref<SceneObject>& PanelRoot() const { return _root; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _builder, _root, _close, _header, _buttonTemplate)

private:
    void ScrollToTop();

    Ref<DebugMenuBuilder> _builder;
    Ref<SceneObject> _root;
    Ref<engine::Button> _close;
    Ref<Label> _header;
    Ref<ScreenDebugMenuTabButton> _buttonTemplate;

    std::vector<Tab> _tabs;
    std::unique_ptr<Panels> _panels;
    std::vector<Ref<ScreenDebugMenuTabButton>> _buttons;
    std::optional<TaskCompletionSource<bool>> _activatedTcs;
    Subscription _closeClicked;
    std::vector<Subscription> _tabClicks;
    int _selected = -1;
};

} // namespace kestrel::debug
