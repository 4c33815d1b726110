#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"
#include "ui/library/UILayouts.h"

#include <string_view>

namespace kestrel::ui {

/// The id of a screen's tag that `content/tags.txt` does not list: a hash of its name, so that a new screen needs no
/// edit to the registry. The cook makes the same id for the tag that a template states, and refuses one that meets
/// another id. Declare it beside the screen's class: `static constexpr DataTag Tag = ScreenTag("Transition");`.
[[nodiscard]] constexpr DataTag ScreenTag(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a, over "Screens.Name"
    for (const std::string_view part : {std::string_view("Screens."), name}) {
        for (const char letter : part) {
            hash = (hash ^ static_cast<std::uint8_t>(letter)) * 16777619u;
        }
    }
    return static_cast<std::int32_t>(hash);
}

/// Every screen of the game, as the cook gathers them from the screens' templates and `ui/Layouts.json`: the layouts
/// with their layers in order, and the screens that stand outside any layout. Written by the cook alone.
struct UIScreenTable : Asset {
    struct Screen {
        DataTag Tag;
        UIScreenReference Template;
        KESTREL_FIELDS(Tag, Template)
    };
    struct Layer {
        std::string Name;
        bool Blocks = false; ///< Its showing screens cover those of the layers beneath.
        std::vector<Screen> Screens;
        KESTREL_FIELDS(Name, Blocks, Screens)
    };
    struct Layout {
        DataTag Tag;
        std::string View; ///< The prefix of its layers' views.
        int Weight = 0;   ///< Of the first layer's view.
        std::vector<Layer> Layers;
        KESTREL_FIELDS(Tag, View, Weight, Layers)
    };

    std::vector<Layout> Layouts;
    /// Those that the code shows itself rather than through a layout.
    std::vector<Screen> Outside;
    KESTREL_FIELDS(Layouts, Outside)

    /// Throws for a layout that the table lacks.
    [[nodiscard]] UILayouts::Configuration Configuration(DataTag layout) const;
    /// The template of the screen with this tag, in a layout or outside; throws, naming the tag, when none has it.
    [[nodiscard]] const UIScreenReference& Template(DataTag screen) const;
};

} // namespace kestrel::ui
