/*
 * Searches item lists from the front, so of several matches the lowest index wins, and an empty
 * list gives -1.
 */
#include "debug/menu/DebugItems.h"

namespace kestrel::debug {

int DebugMenuItemsExtensions::IndexOfSelected(const std::vector<DebugItem>& items) {
    for (int i = 0; i < std::ssize(items); ++i) {
        if (items[i].Selected) {
            return i;
        }
    }
    return -1;
}

// The comparison is exact, including case.
int DebugMenuItemsExtensions::IndexOfID(const std::vector<DebugItem>& items, std::string_view id) {
    for (int i = 0; i < std::ssize(items); ++i) {
        if (items[i].ID == id) {
            return i;
        }
    }
    return -1;
}

} // namespace kestrel::debug
