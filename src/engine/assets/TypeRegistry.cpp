/*
 * Files the descriptions of asset and component types under the names that content uses, and finds
 * them again by name or, for assets, by C++ class. The maps hold bare pointers, so a description
 * has to outlive the registry. A failed lookup throws ContentException, except that of an
 * importer, which returns null.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {
namespace {

template <class Type>
void AddOnce(auto& types, const std::string& name, const Type& type) {
    // emplace keeps an entry that exists, so adding the same description again passes, while a
    // different one under that name throws and leaves the first in place.
    if (types.emplace(name, &type).first->second != &type) {
        throw InvalidOperationException(fmt::format("Two types are registered as {}", name));
    }
}

const auto& Named(const auto& types, std::string_view name, std::string_view kind) {
    const auto found = types.find(name);
    if (found == types.end()) {
        throw ContentException(fmt::format("unknown {} type {}", kind, Strings::Quote(name)));
    }
    return *found->second;
}

} // namespace

void TypeRegistry::AddAsset(const std::string& name, const AssetType& type) {
    AddOnce(_assets, name, type);
    // Comes after the name check, so a refused asset leaves no entry by class.
    _assetsByClass[*type.Class] = &type;
}

void TypeRegistry::AddComponent(const std::string& name, const ComponentType& type) {
    AddOnce(_components, name, type);
}

const AssetType& TypeRegistry::AssetNamed(std::string_view name) const {
    return Named(_assets, name, "asset");
}

const AssetType& TypeRegistry::AssetOfClass(const std::type_info& type) const {
    const auto found = _assetsByClass.find(type);
    if (found == _assetsByClass.end()) {
        throw ContentException(fmt::format("\"type\" is missing, or {} is not registered", TypeName(type)));
    }
    return *found->second;
}

const ComponentType& TypeRegistry::ComponentNamed(std::string_view name) const {
    return Named(_components, name, "component");
}

const TypeRegistry::Importer* TypeRegistry::FindImporter(std::string_view suffix) const {
    const auto found = _importers.find(suffix);
    return found == _importers.end() ? nullptr : &found->second;
}

} // namespace kestrel::engine
