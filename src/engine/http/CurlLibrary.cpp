#include "engine/http/CurlLibrary.h"

#include "engine/http/HttpMessages.h"

#include <dlfcn.h>

namespace kestrel::engine {
namespace {

/// The name under which every build of the library's present interface is installed.
constexpr const char* LibraryName = "libcurl.so.4";

template <class Function>
void Resolve(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) {
        throw HttpTransportException(HttpFailure::Other, fmt::format("The HTTP library has no {}", name));
    }
}

CurlLibrary Open() {
    // Its functions are bound as they are first called: bound all at once, with those of the libraries that it
    // brings in, they take longer than the opening itself, on the thread that sends the first request.
    void* library = dlopen(LibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        throw HttpTransportException(HttpFailure::Other,
                                     fmt::format("The HTTP library cannot be opened: {}", dlerror()));
    }
    CurlLibrary curl;
    Resolve(library, curl.GlobalInit, "curl_global_init");
    Resolve(library, curl.EasyInit, "curl_easy_init");
    Resolve(library, curl.EasyCleanup, "curl_easy_cleanup");
    Resolve(library, curl.EasySetOpt, "curl_easy_setopt");
    Resolve(library, curl.EasyGetInfo, "curl_easy_getinfo");
    Resolve(library, curl.EasyStrError, "curl_easy_strerror");
    Resolve(library, curl.SlistAppend, "curl_slist_append");
    Resolve(library, curl.SlistFreeAll, "curl_slist_free_all");
    Resolve(library, curl.MultiInit, "curl_multi_init");
    Resolve(library, curl.MultiCleanup, "curl_multi_cleanup");
    Resolve(library, curl.MultiAddHandle, "curl_multi_add_handle");
    Resolve(library, curl.MultiRemoveHandle, "curl_multi_remove_handle");
    Resolve(library, curl.MultiPerform, "curl_multi_perform");
    Resolve(library, curl.MultiPoll, "curl_multi_poll");
    Resolve(library, curl.MultiWakeup, "curl_multi_wakeup");
    Resolve(library, curl.MultiInfoRead, "curl_multi_info_read");
    Resolve(library, curl.Url, "curl_url");
    Resolve(library, curl.UrlSet, "curl_url_set");
    Resolve(library, curl.UrlGet, "curl_url_get");
    Resolve(library, curl.UrlCleanup, "curl_url_cleanup");
    Resolve(library, curl.Free, "curl_free");
    if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw HttpTransportException(HttpFailure::Other, "The HTTP library did not start");
    }
    return curl;
}

} // namespace

const CurlLibrary& Curl() {
    // A failed opening is tried again by the next transfer, as a static whose initialisation throws is not made.
    static const CurlLibrary curl = Open();
    return curl;
}

} // namespace kestrel::engine
