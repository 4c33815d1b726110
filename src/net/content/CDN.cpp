/*
 * Rewrites the catalogues' own addresses into ones on the content server. InternalIdTransformFunc
 * splits the address and hands its parts to URLForBundle or URLForCatalog, which differ in one
 * path segment and share MakeURL. The base address and the forced tag live in one state per game,
 * so a tag set once changes each address made after it.
 */
#include "net/content/CDN.h"

#include "core/settings/Settings.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

namespace kestrel::net {
namespace {

struct DeliveryState {
    // Read when the state is made: a setting changed after that does not move the addresses.
    std::string BaseURI = CDN::FormatBaseURI(Uri(Settings::Fetch<ContentDeliverySettings>()->BaseURI));
    std::optional<std::string> ForceCatalogTag;
};

std::string MakeURL(std::string_view kind, std::string_view project, std::string_view identifier,
                    std::string_view version, std::string_view resource) {
    const DeliveryState& state = PerGame<DeliveryState>();
    return Format("{0}/{1}/{2}/{3}/{4}/{5}", state.BaseURI, project, identifier, kind,
                  state.ForceCatalogTag.value_or(std::string(version)), resource);
}

} // namespace

std::string CDN::InternalIdTransformFunc(const ResourceLocation& location) {
    if (!location.InternalId.starts_with("vorn://")) {
        return location.InternalId;
    }
    const Uri uri(location.InternalId);
    // A path that is empty or all slashes finds no other character, and the bound turns that npos
    // into an empty text where substr would throw.
    const std::string path = uri.Path().substr(std::min(uri.Path().find_first_not_of('/'), uri.Path().size()));
    const std::vector<std::string> parts = Strings::Split(path, '/');
    if (parts.size() < 3) {
        return location.InternalId;
    }
    const auto url = location.Type == ResourceType::AssetBundle ? URLForBundle : URLForCatalog;
    // With host p and path /i/2.0/a/b, a bundle becomes base/p/i/bundle/2.0/a/b: the resource
    // keeps its own slashes.
    return url(uri.Host(), parts[0], parts[1], Strings::Join("/", std::span(parts).subspan(2)));
}

std::optional<std::string> CDN::ForceCatalogTag() {
    return PerGame<DeliveryState>().ForceCatalogTag;
}

void CDN::SetForceCatalogTag(const std::string& tag) {
    PerGame<DeliveryState>().ForceCatalogTag = Strings::IsBlank(tag) ? std::nullopt : std::optional(tag);
}

std::string CDN::URLForCatalog(std::string_view project, std::string_view identifier, std::string_view version,
                               std::string_view resource) {
    return MakeURL("catalog", project, identifier, version, resource);
}

std::string CDN::URLForBundle(std::string_view project, std::string_view identifier, std::string_view version,
                              std::string_view resource) {
    return MakeURL("bundle", project, identifier, version, resource);
}

std::string CDN::FormatBaseURI(const Uri& uri) {
    const std::string text = uri.ToString();
    // Text of slashes alone gives npos, and npos + 1 is 0, so the result is empty.
    return text.substr(0, text.find_last_not_of('/') + 1);
}

} // namespace kestrel::net
