#include "ui/localization/LocalizationLoader.h"

#include "engine/assets/Assets.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/Strings.h"
#include "engine/json/JsonCodec.h"

#include <algorithm>

namespace kestrel::ui {

template <class T>
T BundleAssetsLocalizationLoader::Deserialize(const std::string& text) const {
    try {
        return FromJson<T>(Json::Parse(text));
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Failed deserializing stream, error was {0}", error);
        throw;
    }
}

Task<std::vector<Culture>> BundleAssetsLocalizationLoader::LoadCulturesAsync(CancellationToken) {
    return ReadCultures(true);
}

std::vector<Culture> BundleAssetsLocalizationLoader::LoadCultures() {
    return ReadCultures(false).Result();
}

Task<StringTable> BundleAssetsLocalizationLoader::LoadTranslationAsync(Culture culture, CancellationToken) {
    const std::string address = std::string(LanguageManifest::TablePrefix) + Strings::ToLower(culture.Name());
    co_return Deserialize<StringTable>(co_await ReadText(address, true));
}

Task<std::vector<Culture>> BundleAssetsLocalizationLoader::ReadCultures(bool wait) {
    try {
        if (!_cultures) {
            _cultures = ProcessLanguageManifest(co_await ReadText(std::string(LanguageManifest::Address), wait));
        }
        co_return *_cultures;
    } catch (const std::exception& error) {
        _logger.Error("Error while loading cultures from manifest");
        _logger.Exception(error);
        throw;
    }
}

Task<std::string> BundleAssetsLocalizationLoader::ReadText(std::string address, bool wait) const {
    try {
        if (!wait) {
            co_return PerGame<Assets>().Load<TextAsset>(address)->Text;
        }
        const AssetHandle load = PerGame<Assets>().LoadAsync<TextAsset>(address);
        co_await load.Done();
        const ScopeExit release([&] { load.Release(); });
        if (!load.Succeeded()) {
            std::rethrow_exception(load.Error());
        }
        co_return load.Result<TextAsset>()->Text;
    } catch (const FileNotFoundException&) {
        _logger.Error("File not found in addressable assets: " + address);
        throw;
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Could not read file in addressable assets: {0}, (error was: {1})", address, error);
        throw;
    }
}

std::vector<Culture> BundleAssetsLocalizationLoader::ProcessLanguageManifest(const std::string& text) const {
    const auto manifest = Deserialize<std::optional<LanguageManifest>>(text);
    if (!manifest || manifest->LanguageCodeToHash.empty()) {
        _logger.Warning("Localization manifest contained no languages");
        return {};
    }
    std::vector<Culture> cultures;
    for (const auto& [name, hash] : manifest->LanguageCodeToHash) {
        try {
            cultures.emplace_back(name);
        } catch (const CultureNotFoundException& error) {
            _logger.WarningFormat("Could not parse language '{0}' from translation file: {1}", name, error);
        }
    }
    std::ranges::sort(cultures, {}, &Culture::DisplayName);
    return cultures;
}

} // namespace kestrel::ui
