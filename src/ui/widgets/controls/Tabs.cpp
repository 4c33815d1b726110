/*
 * Switches between pages by index and repaints the buttons and dots to match. Awake wires the
 * buttons, makes the dots and shows the starting page without raising Changed; Select changes the
 * page later. Both go through Show, which runs over the pages from first to last.
 */
#include "ui/widgets/controls/Tabs.h"

#include "engine/canvas/graphics/Panel.h"

namespace kestrel::ui {
namespace {

void Paint(const Ref<SceneObject>& object, const Color& color) {
    if (const Ref<Panel> panel = object ? object->GetComponent<Panel>() : Ref<Panel>()) {
        panel->Fill = color;
    }
}

} // namespace

void Tabs::Awake() {
    for (int page = 0; page < std::ssize(Buttons); ++page) {
        if (Buttons[page]) {
            Buttons[page]->Clicked.Add([this, page] { Select(page); });
        }
    }
    // The dots have to exist before Show below, which paints and scales them.
    if (Dots && Dot) {
        for (int page = 0; page < PageCount(); ++page) {
            _dots.push_back(Instantiate(Dot, Dots));
            _dots.back()->SetActive(true);
        }
    }
    // With no pages the upper bound is 0, not -1, so the clamp keeps a valid range; with three
    // pages a stored 7 becomes 2.
    _selected = std::clamp(_selected, 0, std::max(PageCount() - 1, 0));
    Show();
}

void Tabs::Select(int page) {
    page = std::clamp(page, 0, std::max(PageCount() - 1, 0));
    if (page != _selected) {
        _selected = page;
        Show();
        Changed.Raise(page);
    }
}

void Tabs::Show() {
    for (int page = 0; page < PageCount(); ++page) {
        const bool chosen = page == _selected;
        if (Pages[page]) {
            Pages[page]->SetActive(chosen);
        }
        if (page < std::ssize(Buttons) && Buttons[page]) {
            Paint(&Buttons[page]->Object(), chosen ? ChosenColor : OtherColor);
        }
        if (page < std::ssize(_dots)) {
            Paint(_dots[page], chosen ? ChosenColor : OtherColor);
            _dots[page]->SetLocalScale(Vec3(chosen ? ChosenDotScale : 1));
        }
    }
}

} // namespace kestrel::ui
