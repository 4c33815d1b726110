/*
 * Checks which addresses an application hands on to its browser callback, and that it reports the
 * same choice to the caller.
 */
#include "engine/base/Application.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

TEST(Application, OnlyWebPagesReachTheBrowser) {
    Application application;
    std::vector<std::string> opened;
    application.OpenUrl = [&](const std::string& url) { opened.push_back(url); };

    // The flag is both the expected return value and whether the callback is reached. The scheme
    // matches in any case, but needs a host after it, and a space or line break anywhere refuses
    // the address.
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://kestrel.example/terms", true},
        {"http://kestrel.example/survey?id=4&x=1", true},
        {"HTTPS://kestrel.example/privacy", true},
        {"file:///etc/passwd", false},
        {"file://localhost/home", false},
        {"javascript:alert(1)", false},
        {"kestrel.example/terms", false},
        {"https://", false},
        {"", false},
        {" https://kestrel.example", false},
        {"https://kestrel.example/a b", false},
        {"https://kestrel.example/\n--help", false},
        {"ftp://kestrel.example/file", false},
    };
    for (const auto& [url, web] : cases) {
        EXPECT_EQ(application.OpenWebPage(url), web) << url;
    }
    std::vector<std::string> expected;
    for (const auto& [url, web] : cases) {
        if (web) {
            expected.push_back(url);
        }
    }
    // Comparing the whole list shows that accepted addresses arrive unchanged, once each and in
    // order.
    EXPECT_EQ(opened, expected);
}

} // namespace
} // namespace kestrel::engine
