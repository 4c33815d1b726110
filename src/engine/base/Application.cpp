#include "engine/base/Application.h"

#include "engine/base/EngineLog.h"

#include <algorithm>
#include <cctype>

namespace kestrel::engine {
namespace {

bool IsWebPage(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon + 3 == url.size()) {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Blanks and control characters have no place in an address; the browser's opener would read them its own way.
    const bool plain = std::ranges::none_of(url, [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return plain && (scheme == "http" || scheme == "https");
}

} // namespace

bool Application::OpenWebPage(const std::string& url) {
    if (!IsWebPage(url)) {
        EngineLog::Warning("host", "Refused to open an address that is not a web page");
        return false;
    }
    OpenUrl(url);
    return true;
}

} // namespace kestrel::engine
