/*
 * Gives tests the source and program folders fixed at build time, and temporary folders that are
 * removed with their contents.
 */
#include "support/TestFolders.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <cstdlib>

namespace kestrel {

std::filesystem::path SourceFolder() {
    return KESTREL_SOURCE_DIR;
}

std::filesystem::path BinFolder() {
    return KESTREL_BIN_DIR;
}

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX";
    // mkdtemp writes the real name over the X's, so `pattern` is the folder's path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw IOException("Cannot make " + pattern);
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // With an error code a failed removal does not throw out of the destructor.
    remove_all(_path, ignored);
}

std::vector<std::string> TempFolder::FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_path)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().lexically_relative(_path));
        }
    }
    // The iterator promises no order, and tests compare whole lists.
    std::ranges::sort(names);
    return names;
}

} // namespace kestrel
