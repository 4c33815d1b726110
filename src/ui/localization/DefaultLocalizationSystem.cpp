/*
 * Builds the localization system from settings, loads the string table of a culture and answers
 * lookups from it. LoadAsync settles the culture, reads its table, replaces the provider, then
 * loads fonts and notes the language. It also records which file was read and how the content lay,
 * and FollowContent compares that record with the present content to decide whether to read the
 * table again. Both replace the provider object, so a reference from TranslationProvider() must
 * not be kept across them.
 */
#include "ui/localization/DefaultLocalizationSystem.h"

#include "core/settings/Settings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Strings.h"
#include "engine/device/Preferences.h"

namespace kestrel::ui {
namespace {

// The other side wins for each language it names, and the rest stay: {en: a, de: b} merged with
// {de: c} gives {en: a, de: c}. An absent map on the other side changes nothing.
void Merge(FontAddresses& addresses, const FontAddresses& other) {
    if (!addresses) {
        addresses = other;
    } else if (other) {
        for (const auto& [language, address] : *other) {
            (*addresses)[language] = address;
        }
    }
}

} // namespace

void LocalizationRuntimeSettings::MergeSettings(const LocalizationRuntimeSettings& other) {
    // An empty delimiter, or one that starts with a null character, counts as not set and keeps
    // the present one.
    if (!other.PluralDelimiter.empty() && other.PluralDelimiter.front() != '\0') {
        PluralDelimiter = other.PluralDelimiter;
    }
    if (!Strings::IsBlank(other.PersistantPath)) {
        PersistantPath = other.PersistantPath;
    }
    Merge(GlobalFontFallbacksByLanguage, other.GlobalFontFallbacksByLanguage);
    Merge(FontFallbacksByLanguage, other.FontFallbacksByLanguage);
}

LocalizationPreferences::LocalizationPreferences(Log logger)
    : _logger(std::move(logger)), _language(std::make_shared<std::string>(PerGame<Preferences>().GetString(Key))) {}

Task<> LocalizationPreferences::SetCultureAsync(const std::optional<Culture>& culture, CancellationToken) {
    const std::string language = culture ? Strings::ToLower(culture->Name()) : "";
    // The constructor fills _language from the stored preference, so choosing the stored language
    // again writes nothing. A call without a culture always goes on to post the removal.
    if (culture && language == *_language) {
        return CompletedTask();
    }
    *_language = language;
    // The task holds copies and the shared string rather than this object, so it can outlive it.
    // It reads the string when it runs: if "de" and then "fr" are asked for before either task has
    // run, both write "fr". Whether to remove the key is fixed when the task is posted.
    PostToMainThread([logger = _logger, latest = _language, remove = language.empty()] {
        try {
            if (remove) {
                PerGame<Preferences>().DeleteKey(Key);
            } else {
                PerGame<Preferences>().SetString(Key, *latest);
            }
        } catch (const std::exception& error) {
            logger.Error("Failed setting language preference:");
            logger.Exception(error);
        }
    });
    return CompletedTask();
}

// The later members are built from _culture, not from the parameter, which has been moved from by
// then. This relies on _culture being declared first in the class.
DefaultTranslationProvider::DefaultTranslationProvider(engine::Culture culture, StringTable translations,
                                                       std::string pluralDelimiter)
    : _culture(std::move(culture)),
      _translations(std::move(translations)),
      _file(std::string(LanguageManifest::TablePrefix) + Strings::ToLower(_culture.Name()) + ".txt"),
      _pluralization(PluralizationHelper::Get(_culture)),
      _pluralDelimiter(std::move(pluralDelimiter)),
      _transformer(TransformerHelper::Get(_culture)) {
    // Without Assets the origin stays empty, as it does for a table from the package.
    if (const Assets* assets = FindPerGame<Assets>()) {
        _origin = assets->Files.OriginOf(_file);
    }
}

std::string DefaultTranslationProvider::GetString(std::string_view key) const {
    // Whatever the caller then does with the text, such as formatting it, uses the table.
    ContentFaults* faults = FindPerGame<ContentFaults>();
    if (faults) {
        faults->Using(_origin, _file);
    }
    const auto found = _translations.find(key);
    if (found == _translations.end() && faults) {
        // A key that the game asks for and that a bundle's table lacks is the bundle's fault.
        faults->Lacks(_origin, _file, fmt::format("it lacks the key \"{}\"", key));
    }
    // A missing key gives visible text instead of an exception, and that text passes through the
    // transformer like any other.
    const std::string text = found != _translations.end() ? found->second : "Missing key: " + std::string(key);
    return _transformer ? _transformer->Apply(text) : text;
}

DefaultLocalizationSystem::DefaultLocalizationSystem(std::shared_ptr<ILocalizationLoader> loader,
                                                     std::vector<std::shared_ptr<IFontLoader>> fontLoaders,
                                                     std::shared_ptr<ILocalizationPreferences> preferences,
                                                     std::string pluralDelimiter, Log logger)
    : _loader(std::move(loader)),
      _fontLoaders(std::move(fontLoaders)),
      _preferences(std::move(preferences)),
      _pluralDelimiter(std::move(pluralDelimiter)),
      _logger(std::move(logger)) {}

std::shared_ptr<DefaultLocalizationSystem> DefaultLocalizationSystem::LoadFromSettings(const Log& logger, bool reread) {
    return FromSettings(logger, *Settings::Fetch<LocalizationRuntimeSettings>(reread));
}

std::shared_ptr<DefaultLocalizationSystem>
DefaultLocalizationSystem::FromSettings(const Log& logger, const LocalizationRuntimeSettings& settings) {
    // LoadAsync awaits the loaders in this order, the global fallbacks first.
    std::vector<std::shared_ptr<IFontLoader>> fontLoaders{
        std::make_shared<BundleGlobalCultureFontLoader>(logger, settings.GlobalFontFallbacksByLanguage),
        std::make_shared<BundleCultureFontLoader>(logger, settings.FontFallbacksByLanguage)};
    return std::make_shared<DefaultLocalizationSystem>(
        std::make_shared<BundleAssetsLocalizationLoader>(logger), std::move(fontLoaders),
        std::make_shared<LocalizationPreferences>(logger), settings.PluralDelimiter, logger);
}

// True only when a new table is in place. The generation is the first check: while it is
// unchanged, the file is not looked at. If it goes from 4 to 5 but the file's own mark is still 2,
// the 5 is noted and the next call stops at the first check. Before the first load there is no
// record and nothing to follow.
bool DefaultLocalizationSystem::FollowContent() {
    const Assets* assets = FindPerGame<Assets>();
    if (!_read || !assets || assets->Files.Generation() == _read->Generation) {
        return false;
    }
    _read->Generation = assets->Files.Generation();
    const std::uint64_t laid = assets->Files.LaidAt(_read->File);
    if (laid == _read->Laid) {
        return false;
    }
    // Noted before the read, so a table that cannot be read is tried and logged once, not on every
    // call, until the file is laid again.
    _read->Laid = laid;
    try {
        _provider = std::make_unique<DefaultTranslationProvider>(
            _read->Culture, _loader->LoadTranslation(_read->Culture), _pluralDelimiter);
    } catch (const std::exception& error) {
        // The table read before stays, as after any failed load.
        _logger.ErrorFormat("The strings laid anew over {0} cannot be read: {1}", _read->File, error);
        return false;
    }
    return true;
}

std::optional<std::vector<Culture>> DefaultLocalizationSystem::GetCultures() {
    if (_cultures) {
        _cultures = _loader->LoadCultures();
    }
    return _cultures;
}

Task<> DefaultLocalizationSystem::LoadAsync(std::optional<Culture> culture, CancellationToken token) {
    // When the provider already has the culture, fonts and preference are left alone too.
    if (_provider->IsCulture(culture)) {
        co_return;
    }
    if (!_cultures) {
        _cultures = co_await _loader->LoadCulturesAsync(token);
    }
    // No culture at all also fails this check and so leads to the device's.
    if (!CultureHelper::IsValidCulture(culture, *_cultures)) {
        culture = CultureHelper::GetDeviceCulture(*_cultures);
    }
    // Noted before the read: a file laid anew while it reads is read again.
    const ContentFiles& files = PerGame<Assets>().Files;
    Read read{*culture, LanguageManifest::TableFile(*culture), 0, files.Generation()};
    read.Laid = files.LaidAt(read.File);
    // Kept in a local, so a read that throws leaves _provider and _read as they were, still
    // matching each other.
    StringTable table = co_await _loader->LoadTranslationAsync(*culture, token);
    _provider = std::make_unique<DefaultTranslationProvider>(*culture, std::move(table), _pluralDelimiter);
    _read = std::move(read);
    for (const std::shared_ptr<IFontLoader>& fontLoader : _fontLoaders) {
        co_await fontLoader->LoadFontsAsync(*culture, token);
    }
    // Comes last, so a language is noted only after its table and fonts have loaded. The culture
    // noted is the one settled above, which may be the device's rather than the one asked for.
    co_await _preferences->SetCultureAsync(culture, token);
}

} // namespace kestrel::ui
