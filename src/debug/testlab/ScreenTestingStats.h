#pragma once

#include "engine/canvas/graphics/Label.h"
#include "ui/library/UIScreen.h"

namespace kestrel::debug {

/// A corner of text over the game, one line per renderer, for people who watch a test run.
class ScreenTestingStats final : public ui::UIScreen {
public:
    /// Rich text; the lines are joined with line breaks.
    void Draw(const std::vector<std::string>& lines);

    KESTREL_FIELDS_AFTER(UIScreen, _text)

private:
    Ref<Label> _text;
};

} // namespace kestrel::debug
