#include "ui/localization/LocalizationLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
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
    return ReadTranslation(std::move(culture), true);
}

StringTable BundleAssetsLocalizationLoader::LoadTranslation(Culture culture) const {
    return ReadTranslation(std::move(culture), false).Result();
}

Task<StringTable> BundleAssetsLocalizationLoader::ReadTranslation(Culture culture, bool wait) const {
    const std::string address = std::string(LanguageManifest::TablePrefix) + Strings::ToLower(culture.Name());
    std::string text = co_await ReadText(address, wait);
    co_return Vouched(address + ".txt", std::move(text));
}

StringTable BundleAssetsLocalizationLoader::Vouched(const std::string& file, const std::string& text) const {
    const ContentFiles& files = PerGame<Assets>().Files;
    if (files.OriginOf(file).empty()) {
        return Deserialize<StringTable>(text);
    }
    const std::optional<std::string> packaged = files.PackageBytes(file);
    std::string fault;
    StringTable table;
    try {
        table = FromJson<StringTable>(Json::Parse(text));
    } catch (const std::exception& error) {
        fault = error.what();
    }
    if (packaged) {
        StringTable package = Deserialize<StringTable>(*packaged);
        if (fault.empty()) {
            std::vector<std::string_view> lacking;
            for (const auto& [key, value] : package) {
                if (!table.contains(key)) {
                    lacking.push_back(key);
                }
            }
            if (!lacking.empty()) {
                fault = fmt::format("it lacks {} of the keys of the package's table, \"{}\" among them", lacking.size(),
                                    lacking.front());
            }
        }
        if (!fault.empty()) {
            // The package's table stands in for it at once.
            PerGame<ContentFaults>().Report(file, fault);
            return package;
        }
    } else if (!fault.empty()) {
        PerGame<ContentFaults>().Report(file, fault);
        throw ContentException(file + ": " + fault);
    }
    return table;
}

Task<std::vector<Culture>> BundleAssetsLocalizationLoader::ReadCultures(bool wait) {
    try {
        if (!_cultures) {
            _cultures = VouchedCultures(co_await ReadText(std::string(LanguageManifest::Address), wait));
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

std::vector<Culture> BundleAssetsLocalizationLoader::VouchedCultures(const std::string& text) const {
    const std::string file = std::string(LanguageManifest::Address) + ".txt";
    const ContentFiles& files = PerGame<Assets>().Files;
    const std::optional<std::string> packaged = files.OriginOf(file).empty() ? std::nullopt : files.PackageBytes(file);
    if (!packaged) {
        return ProcessLanguageManifest(text);
    }
    std::vector<Culture> package = ProcessLanguageManifest(*packaged);
    std::string fault;
    try {
        const std::vector<Culture> cultures = ProcessLanguageManifest(text);
        const auto lacking = std::ranges::find_if(package, [&](const Culture& culture) {
            return std::ranges::none_of(cultures, [&](const Culture& given) { return given.Name() == culture.Name(); });
        });
        if (lacking == package.end()) {
            return cultures;
        }
        fault = fmt::format("it lacks the language \"{}\" of the package's", lacking->Name());
    } catch (const std::exception& error) {
        fault = error.what();
    }
    // The package's manifest stands in for it at once.
    PerGame<ContentFaults>().Report(file, fault);
    return package;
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
