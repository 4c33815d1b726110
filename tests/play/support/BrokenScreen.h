#pragma once

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <regex>

namespace kestrel {

/// A cooked screen whose bound field names an object that lacks the kind that the field binds, as a package edited
/// after cooking can hold. `Install` before the game starts.
struct BrokenScreen {
    std::string Screen; ///< Below `ui/screens/`.
    std::string Field;
    std::string Wrong; ///< The object that the field is made to name.

    void Install() const {
        const std::string name = "ui/screens/" + Screen + ".template.json";
        const std::string cooked = ReadFile(BinFolder() / "package/content" / name);
        const std::string edited = std::regex_replace(cooked, std::regex("\"" + Field + "\":\"[^\"]*\""),
                                                      "\"" + Field + "\":\"" + Wrong + "\"");
        ASSERT_NE(edited, cooked) << name;
        PerGame<Assets>().Files.Add(name, edited);
    }
};

} // namespace kestrel
