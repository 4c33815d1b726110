/*
 * Runs the tabbed debug screen from opening to closing. ConfigureTabs clones a template button for
 * each tab and selects the first; selecting a tab clears the panels shown, makes a fresh Panels
 * over the same root and lets the tab's Create fill it. Update passes each frame on to the panels
 * that ask for it. OnDisable empties the tabs, buttons and panels, so ConfigureTabs has to run
 * again after each opening.
 */
#include "debug/menu/ScreenDebugMenu.h"

#include "engine/canvas/controls/ScrollView.h"

namespace kestrel::debug {

void ScreenDebugMenuTabButton::SetLabel(std::string_view label) {
    if (_label) {
        _label->SetText(label);
    }
}

Signal<>& ScreenDebugMenuTabButton::onClick() {
    return _button->Clicked;
}

void ScreenDebugMenuTabButton::SetActive(bool active) {
    _active = active;
    if (_background) {
        _background->Tint = active ? _colorActive : _colorInactive;
    }
    if (_label) {
        _label->Tint = active ? _labelActive : _labelInactive;
    }
}

ScreenDebugMenu::Panels& ScreenDebugMenu::Panels::Add(std::shared_ptr<IDebugPanel> panel) {
    panel->BuildPanel(*_builder);
    // The casts find out which optional interfaces the panel has. The raw pointers stay valid
    // because `_panels` owns the same object, and Clear empties all three lists together.
    if (auto* updatable = dynamic_cast<IDebugPanelUpdatable*>(panel.get())) {
        _updateables.push_back(updatable);
    }
    if (auto* destroyable = dynamic_cast<IDebugPanelDestroyable*>(panel.get())) {
        _destroyables.push_back(destroyable);
    }
    _panels.push_back(std::move(panel));
    return *this;
}

void ScreenDebugMenu::Panels::Clear() {
    // A panel may clear the menu from its own handler: keep the panels alive until this returns.
    const std::vector<std::shared_ptr<IDebugPanel>> panels = std::exchange(_panels, {});
    const std::vector<IDebugPanelDestroyable*> destroyables = std::exchange(_destroyables, {});
    _updateables.clear();
    for (IDebugPanelDestroyable* destroyable : destroyables) {
        destroyable->DestroyPanel();
    }
    _builder->Clear();
}

void ScreenDebugMenu::Panels::Update() {
    // Copies, because a panel may clear the menu or switch the tab from its own update. The loop
    // then goes on over locals, with the copied owners keeping the raw pointers valid; a panel
    // cleared midway still gets this one update.
    const std::vector<std::shared_ptr<IDebugPanel>> panels = _panels;
    const std::vector<IDebugPanelUpdatable*> updateables = _updateables;
    for (IDebugPanelUpdatable* updatable : updateables) {
        updatable->UpdatePanel();
    }
}

Task<bool> ScreenDebugMenu::Activated() const {
    // Before the first OnEnable there is no source yet, so the task comes back already completed.
    return _activatedTcs ? _activatedTcs->GetTask() : TaskFromResult(true);
}

void ScreenDebugMenu::OnEnable() {
    // Each opening needs a new source, since OnDisable has completed the previous one and a task
    // completes only once.
    _activatedTcs.emplace();
    if (_close) {
        _closeClicked = _close->Clicked.Subscribe([this] { SetActive(false); });
    }
    if (_buttonTemplate) {
        _buttonTemplate->Object().SetActive(false);
    }
}

void ScreenDebugMenu::OnDisable() {
    _closeClicked.Reset();
    if (_panels) {
        _panels->Clear();
    }
    _tabClicks.clear();
    for (const Ref<ScreenDebugMenuTabButton>& button : _buttons) {
        if (button) {
            DestroyImmediate(button->Object());
        }
    }
    _buttons.clear();
    _tabs.clear();
    _selected = -1;
    // Comes last, so that the tabs, buttons and panels are already gone when the task completes.
    if (_activatedTcs) {
        _activatedTcs->TrySetResult(true);
    }
}

void ScreenDebugMenu::ConfigureTabs(std::optional<std::vector<Tab>> tabs) {
    if (!tabs) {
        tabs = std::vector<Tab>{{.Title = "DEFAULT", .Label = "DEFAULT", .Create = {}}};
    }
    _tabs = std::move(*tabs);
    // Sized up front so that a button's index equals its tab's. Without a template the entries
    // stay null, which is why the other loops test them.
    _buttons.assign(_tabs.size(), {});
    _tabClicks.clear();
    for (int i = 0; i < std::ssize(_tabs); ++i) {
        if (!_buttonTemplate) {
            break;
        }
        SceneObject* parent = _buttonTemplate->Object().Parent();
        const Ref<SceneObject> copy = Instantiate(_buttonTemplate->Object(), parent);
        copy->SetName("Tab " + _tabs[i].Label);
        // The template was switched off in OnEnable, and a copy of it starts out the same way.
        copy->SetActive(true);
        const Ref<ScreenDebugMenuTabButton> button = copy->GetComponent<ScreenDebugMenuTabButton>();
        button->SetLabel(_tabs[i].Label);
        _tabClicks.push_back(button->onClick().Subscribe([this, i] { OnTabIndexSelected(i); }));
        _buttons[i] = button;
    }
    // An empty list, unlike an absent one, gets no default tab: 0 is then out of range and the
    // call returns at once.
    OnTabIndexSelected(0);
}

void ScreenDebugMenu::OnTabIndexSelected(int selected) {
    if (selected < 0 || selected >= std::ssize(_tabs)) {
        return;
    }
    _selected = selected;
    for (int i = 0; i < std::ssize(_buttons); ++i) {
        if (_buttons[i]) {
            _buttons[i]->SetActive(i == selected);
        }
    }
    if (_header) {
        _header->SetText(_tabs[selected].Title);
    }
    if (_panels) {
        // Must come before the replacement below, because destroying a Panels object does not
        // itself call DestroyPanel on its panels.
        _panels->Clear();
    }
    _panels = std::make_unique<Panels>(_builder->With(_root));
    if (_tabs[selected].Create) {
        // The tab may close the menu while it builds, which clears the tabs; it runs from a copy.
        const auto create = _tabs[selected].Create;
        create(*_panels);
    }
    ScrollToTop();
}

void ScreenDebugMenu::ScrollToTop() {
    // A tab, or the menu opened again, starts at its first item rather than where the last one was left.
    SceneObject* viewport = _root ? _root->Parent() : nullptr;
    const Ref<engine::ScrollView> scroll = viewport ? viewport->GetComponent<engine::ScrollView>() : nullptr;
    if (scroll && scroll->Content) {
        // Stops any scrolling still under way, which would otherwise carry the new content off its
        // top position.
        scroll->Velocity = Vec2(0);
        scroll->SetVerticalNormalizedPosition(1);
    }
}

void ScreenDebugMenu::Update() {
    if (_panels) {
        _panels->Update();
    }
}

} // namespace kestrel::debug
