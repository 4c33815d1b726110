/*
 * Answers from the cooked table by plain search: a whole layout as the configuration that
 * `UILayouts::Configure` takes, or a single screen's template. A tag that is not found throws with
 * the table's address and the tag's name, so no caller gets an empty answer.
 */
#include "ui/library/UIScreenTable.h"

#include "gamedata/DataTags.h"

namespace kestrel::ui {

UILayouts::Configuration UIScreenTable::Configuration(DataTag layout) const {
    for (const Layout& each : Layouts) {
        if (each.Tag != layout) {
            continue;
        }
        UILayouts::Configuration config{layout, each.View, each.Weight, {}};
        for (const Layer& layer : each.Layers) {
            auto& made = config.Layers.emplace_back();
            made.Name = layer.Name;
            made.Blockable = layer.Blocks;
            for (const Screen& screen : layer.Screens) {
                made.Screens.push_back({screen.Tag, screen.Template});
            }
        }
        return config;
    }
    throw ContentException(fmt::format("{}: no layout {}", Address(), DataTags::NameOf(layout)));
}

// Screens outside the layouts are searched first, so one of them would win over a layout's screen
// with the same tag. The reference points into the table and lasts no longer than its entry.
const UIScreenReference& UIScreenTable::Template(DataTag screen) const {
    for (const Screen& outside : Outside) {
        if (outside.Tag == screen) {
            return outside.Template;
        }
    }
    for (const Layout& layout : Layouts) {
        for (const Layer& layer : layout.Layers) {
            for (const Screen& each : layer.Screens) {
                if (each.Tag == screen) {
                    return each.Template;
                }
            }
        }
    }
    throw ContentException(fmt::format("{}: no screen has the tag {}", Address(), DataTags::NameOf(screen)));
}

} // namespace kestrel::ui
