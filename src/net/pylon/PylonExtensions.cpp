/*
 * Looks up addresses and texts in the Services and Metadata maps of a client manifest, with one
 * shared helper that parses the addresses.
 */
#include "net/pylon/PylonExtensions.h"

namespace kestrel::net {
namespace {

Uri AddressOr(const std::string* text, Uri fallback) {
    return text ? Uri::TryParse(*text).value_or(std::move(fallback)) : fallback;
}

} // namespace

Uri PylonExtensions::GetServiceURI(const ClientManifest& manifest, std::string_view key, Uri fallback) {
    return AddressOr(manifest.Services.Find(key), std::move(fallback));
}

std::string PylonExtensions::GetMetadata(const ClientManifest& manifest, std::string_view key, std::string fallback) {
    const std::string* text = manifest.Metadata.Find(key);
    // A key listed with an empty text gives that empty text; only an absent key gives the
    // fallback.
    return text ? *text : fallback;
}

Uri PylonExtensions::GetMetadataURI(const ClientManifest& manifest, std::string_view key, Uri fallback) {
    return AddressOr(manifest.Metadata.Find(key), std::move(fallback));
}

} // namespace kestrel::net
