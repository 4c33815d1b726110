/*
 * Builds one string from the given lines and replaces the label's text with it; empty lines at the
 * start leave no row.
 */
#include "debug/testlab/ScreenTestingStats.h"

#include "engine/base/Strings.h"

namespace kestrel::debug {

void ScreenTestingStats::Draw(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    _text->SetText(text);
}

} // namespace kestrel::debug
