#pragma once

#include "engine/json/JsonCodec.h"

namespace kestrel::engine {

/// Shared content: a configuration, a clip, a model. It is loaded once per game.
///
/// A data asset lists its fields (Fields.h) and is registered with the TypeRegistry. Its file `Name.json` holds the
/// fields and its "type". A `std::shared_ptr<T>` field takes either the address of such a file ("config/FxConfig") or
/// the same object written in place, where "type" is needed only to choose a subclass.
class Asset {
public:
    virtual ~Asset() = default;

    /// Empty for an asset written in place or made by code.
    [[nodiscard]] const std::string& Address() const { return _address; }
    /// The last segment of the address.
    [[nodiscard]] std::string AssetName() const { return _address.substr(_address.rfind('/') + 1); }
    /// The content file that it was read from, or that holds it when it is written in place; empty for one made by
    /// code. What supplied that file is `Assets::Files.OriginOf(SourceFile())`.
    [[nodiscard]] const std::string& SourceFile() const { return _file; }
    /// What supplied that file when the asset was read: the bundle, by the origin that its files were mounted with,
    /// or empty for the package and for an asset made by code. It stays so when the bundle is later withdrawn.
    [[nodiscard]] const std::string& Origin() const { return _origin; }
    /// Unique within the game; 0 for an asset made by code.
    [[nodiscard]] int InstanceId() const { return _instanceId; }

    /// Called once the fields have been read.
    virtual void OnLoaded() {}
    /// Called by the cook alone, which reports what this throws against the file.
    virtual void Check() const {}

private:
    friend class Assets;
    std::string _address;
    std::string _file;
    std::string _origin;
    int _instanceId = 0;
};

/// A file as it stands (`Name.txt`).
struct TextAsset : Asset {
    std::string Text;
};

/// The address of an asset that is loaded only when it is asked for. The cook checks that it exists.
struct AssetRef {
    std::string Address;

    explicit operator bool() const { return !Address.empty(); }
    auto operator<=>(const AssetRef&) const = default;
};
KESTREL_JSON_CODEC(AssetRef);

/// How to make and read one class of data asset.
struct AssetType {
    const std::type_info* Class;
    std::shared_ptr<Asset> (*Read)(JsonReader&, const Json&);
};

template <class T>
const AssetType& AssetTypeOf() {
    static constexpr AssetType Type{&typeid(T), [](JsonReader& reader, const Json& json) -> std::shared_ptr<Asset> {
                                        auto asset = std::make_shared<T>();
                                        if constexpr (requires { sizeof(JsonCodec<T>); }) {
                                            reader.Read(json, *asset);
                                        } else {
                                            reader.ReadFields(json, {});
                                        }
                                        return asset;
                                    }};
    return Type;
}

namespace detail {

std::shared_ptr<Asset> ReadAsset(JsonReader& reader, const Json& json, const std::type_info& wanted);
[[noreturn]] void ThrowWrongAsset(const Asset& asset, const std::type_info& wanted);

template <class T>
std::shared_ptr<T> CastAsset(const std::shared_ptr<Asset>& asset) {
    auto cast = std::dynamic_pointer_cast<T>(asset);
    if (asset && !cast) {
        ThrowWrongAsset(*asset, typeid(T));
    }
    return cast;
}

} // namespace detail

template <class T>
struct AssetCodec {
    static std::shared_ptr<T> Read(JsonReader& reader, const Json& json) {
        return detail::CastAsset<T>(detail::ReadAsset(reader, json, typeid(T)));
    }
};

} // namespace kestrel::engine
