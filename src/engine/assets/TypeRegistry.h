#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/TypeName.h"

#include <typeindex>

namespace kestrel::engine {

struct ComponentType;
template <class T>
const ComponentType& ComponentTypeOf();

/// A file of the package, as an importer gets it.
struct AssetFile {
    std::string Address;
    std::string Suffix; ///< From the first dot of the file name: ".template.json".

    [[nodiscard]] std::string Name() const { return Address + Suffix; }
    [[nodiscard]] std::string Bytes() const;
    /// Parsed, with "extends", parameters and constants worked in.
    [[nodiscard]] Json Document() const;
};

/// The classes that content may name, and the importers of other files than JSON: `PerGame<TypeRegistry>()`.
/// Each area fills it from one function, `types.Add<Spinner, SpinConfig>()`.
class TypeRegistry {
public:
    struct Importer {
        const std::type_info* Class;
        std::function<std::shared_ptr<Asset>(const AssetFile&)> Import;
    };

    /// Data assets and components, under their class names.
    template <class... T>
    void Add() {
        (AddAs<T>(TypeName<T>()), ...);
    }

    template <class T>
    void AddAs(const std::string& name) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            AddAsset(name, AssetTypeOf<T>());
        } else {
            AddComponent(name, ComponentTypeOf<T>());
        }
    }

    template <class T>
    void AddImporter(std::string suffix, decltype(Importer::Import) import) {
        _importers[std::move(suffix)] = {&typeid(T), std::move(import)};
    }

    /// These throw ContentException for what is not registered.
    [[nodiscard]] const AssetType& AssetNamed(std::string_view name) const;
    [[nodiscard]] const AssetType& AssetOfClass(const std::type_info& type) const;
    [[nodiscard]] const ComponentType& ComponentNamed(std::string_view name) const;
    [[nodiscard]] const Importer* FindImporter(std::string_view suffix) const;

private:
    void AddAsset(const std::string& name, const AssetType& type);
    void AddComponent(const std::string& name, const ComponentType& type);

    std::map<std::string, const AssetType*, std::less<>> _assets;
    std::map<std::type_index, const AssetType*> _assetsByClass;
    std::map<std::string, const ComponentType*, std::less<>> _components;
    std::map<std::string, Importer, std::less<>> _importers;
};

} // namespace kestrel::engine
