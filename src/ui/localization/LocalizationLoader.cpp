/*
 * Reads the list of languages and the string tables from JSON text assets, either awaited or at
 * once through the same coroutines. Content that does not come from the package is compared with
 * the package's own copy before it is used: a table must keep every key and the arguments of its
 * texts, a manifest every language. If it fails, the fault is reported and the package's copy is
 * used whole.
 */
#include "ui/localization/LocalizationLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Format.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/Strings.h"
#include "engine/json/JsonCodec.h"

#include <algorithm>

namespace kestrel::ui {
namespace {

/// The most arguments that the screens give one string.
constexpr std::size_t MostArguments = 10;

/// Arguments that show where each went in a formatted text.
const std::array<FormatArgument, MostArguments>& Markers() {
    static const std::array<FormatArgument, MostArguments> markers = [] {
        std::array<std::string, MostArguments> texts;
        for (std::size_t index = 0; index < MostArguments; ++index) {
            // The control characters on both sides tell an inserted argument from a digit that the
            // text itself contains.
            texts[index] = fmt::format("\x1e{}\x1e", index);
        }
        return std::apply([](const auto&... text) { return std::array<FormatArgument, MostArguments>{text...}; },
                          texts);
    }();
    return markers;
}

/// How many arguments the screens give a text of the package's: the fewest with which it formats. Nothing for a
/// text that no count of arguments formats, which the screens show as it stands.
std::optional<std::size_t> ArgumentsOf(std::string_view packaged) {
    // Counting upwards finds the smallest count that works: "{0} of {1}" fails with none and with
    // one argument and gives 2. A text without placeholders gives 0.
    for (std::size_t count = 0; count <= MostArguments; ++count) {
        try {
            std::ignore = FormatList(packaged, std::span(Markers()).first(count));
            return count;
        } catch (const FormatException&) {
        }
    }
    return std::nullopt;
}

/// Why a replacement's text cannot stand where the screens show the package's: it does not format with the arguments
/// that they give, or it leaves one of them out. Empty when it can.
std::string FormatFault(std::string_view key, const std::string& given, const std::string& packaged) {
    const std::optional<std::size_t> count = ArgumentsOf(packaged);
    // Where the package's text does not format either, there is nothing to hold the replacement
    // to.
    if (!count) {
        return {};
    }
    const std::span<const FormatArgument> arguments = std::span(Markers()).first(*count);
    std::string formatted;
    try {
        formatted = FormatList(given, arguments);
    } catch (const FormatException& error) {
        return fmt::format("its \"{}\" is \"{}\", which does not format as the package's \"{}\" does: {}", key, given,
                           packaged, error.what());
    }
    const std::string expected = FormatList(packaged, arguments);
    for (std::size_t index = 0; index < *count; ++index) {
        const std::string marker = arguments[index].ToString();
        // Only arguments that the package's text shows are demanded, and their order is free. For
        // "{0} of {1}", "{1}: {0}" passes and "{0}" fails at index 1. For a package text with only
        // "{1}", the count is 2, but index 0 may be absent.
        if (expected.find(marker) != std::string::npos && formatted.find(marker) == std::string::npos) {
            return fmt::format("its \"{}\" is \"{}\", which leaves out the {{{}}} of the package's \"{}\"", key, given,
                               index, packaged);
        }
    }
    return {};
}

} // namespace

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
    // With wait false, ReadText loads synchronously, so no pending load is awaited and the result
    // is ready at once.
    return ReadCultures(false).Result();
}

Task<StringTable> BundleAssetsLocalizationLoader::LoadTranslationAsync(Culture culture, CancellationToken) {
    return ReadTranslation(std::move(culture), true);
}

StringTable BundleAssetsLocalizationLoader::LoadTranslation(Culture culture) const {
    return ReadTranslation(std::move(culture), false).Result();
}

std::string LanguageManifest::TableFile(const Culture& culture) {
    // A culture named "pt-BR" gives the prefix followed by "pt-br.txt".
    return std::string(TablePrefix) + Strings::ToLower(culture.Name()) + ".txt";
}

Task<StringTable> BundleAssetsLocalizationLoader::ReadTranslation(Culture culture, bool wait) const {
    const std::string file = LanguageManifest::TableFile(culture);
    std::string text = co_await ReadText(std::string(ContentFiles::AddressOf(file)), wait);
    co_return Vouched(file, std::move(text));
}

StringTable BundleAssetsLocalizationLoader::Vouched(const std::string& file, const std::string& text) const {
    const ContentFiles& files = PerGame<Assets>().Files;
    // An empty origin marks the package's own file. There is nothing to compare it with, so a
    // parse error is logged and thrown.
    if (files.OriginOf(file).empty()) {
        return Deserialize<StringTable>(text);
    }
    const std::optional<std::string> packaged = files.PackageBytes(file);
    std::string fault;
    StringTable table;
    try {
        // Parsed without Deserialize, whose error log and rethrow are not wanted here: the fault
        // is kept, so that the package's table can still take over.
        table = FromJson<StringTable>(Json::Parse(text));
    } catch (const std::exception& error) {
        fault = error.what();
    }
    if (packaged) {
        // Read even when the replacement has already failed, because this table is then the
        // result.
        StringTable package = Deserialize<StringTable>(*packaged);
        if (fault.empty()) {
            std::vector<std::string_view> lacking;
            for (const auto& [key, value] : package) {
                // Keys that only the replacement has are no fault and stay in the table.
                if (!table.contains(key)) {
                    lacking.push_back(key);
                }
            }
            if (!lacking.empty()) {
                fault = fmt::format("it lacks {} of the keys of the package's table, \"{}\" among them", lacking.size(),
                                    lacking.front());
            }
        }
        // Runs only while no fault is known, so every key of the package is present and at()
        // cannot throw. The first bad text ends the loop.
        for (auto entry = package.begin(); fault.empty() && entry != package.end(); ++entry) {
            fault = FormatFault(entry->first, table.at(entry->first), entry->second);
        }
        if (!fault.empty()) {
            // The package's table stands in for it at once.
            PerGame<ContentFaults>().Report(file, fault);
            // One bad text rejects the whole replacement; the two tables are not mixed.
            return package;
        }
    } else if (!fault.empty()) {
        // The package has no such table to fall back on, so the load itself has to fail.
        PerGame<ContentFaults>().Report(file, fault);
        throw ContentException(file + ": " + fault);
    }
    return table;
}

Task<std::vector<Culture>> BundleAssetsLocalizationLoader::ReadCultures(bool wait) {
    try {
        // Filled only by a successful read, so after a failure the next call tries again.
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
        // The text is copied into the task's result before this guard runs, so releasing the asset
        // does not affect it. A failed load is released as well.
        const ScopeExit release([&] { load.Release(); });
        if (!load.Succeeded()) {
            // Rethrown inside the try, so a missing file reaches its own handler below, as it does
            // when loading synchronously.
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
    // Without a replacement, or without a copy in the package, there is nothing to compare and the
    // text is taken as it is.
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
        // Further languages are welcome, but none may go: if the package has "en" and "de" and the
        // replacement "en" and "fr", "de" is lacking and the package's list is returned, without
        // "fr".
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
            // An unknown name costs only its own entry; the other languages stay available.
            _logger.WarningFormat("Could not parse language '{0}' from translation file: {1}", name, error);
        }
    }
    std::ranges::sort(cultures, {}, &Culture::DisplayName);
    return cultures;
}

} // namespace kestrel::ui
