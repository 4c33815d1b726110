/*
 * Holds the context's untemplated parts: the copy with another token, and the lookups that Has and
 * Get build on.
 */
#include "startup/bootstrap/BootstrapStep.h"

namespace kestrel::startup {

// The copy shares the values by pointer, so what is set through either is seen through both.
BootstrapContext BootstrapContext::WithCancellationToken(CancellationToken token) const {
    BootstrapContext copy = *this;
    copy._token = std::move(token);
    return copy;
}

std::any BootstrapContext::Find(const std::string& key) const {
    const std::lock_guard lock(_values->Mutex);
    const auto found = _values->ByKey.find(key);
    // Copied while the lock is held; an absent key gives an empty any, which Require tells by
    // has_value.
    return found == _values->ByKey.end() ? std::any() : found->second;
}

std::any BootstrapContext::Require(const std::string& key, const std::type_info& type) const {
    std::any value = Find(key);
    if (!value.has_value()) {
        throw KeyNotFoundException("Context does not contain item with key: " + key);
    }
    // No conversion is tried: an int asked for as a long throws.
    if (value.type() != type) {
        throw KeyNotFoundException(fmt::format("Item in context with key: {} has type: {} (expected: {})", key,
                                               TypeName(value.type()), TypeName(type)));
    }
    return value;
}

} // namespace kestrel::startup
