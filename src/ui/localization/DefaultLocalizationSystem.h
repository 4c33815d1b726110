#pragma once

#include "ui/localization/Cultures.h"
#include "ui/localization/FontLoaders.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationLoader.h"

namespace kestrel::ui {

struct LocalizationRuntimeSettings {
    static constexpr std::string_view SettingsId = "vorn.localization";

    /// One character.
    std::string PluralDelimiter = ";";
    std::string PersistantPath = "localization";
    FontAddresses GlobalFontFallbacksByLanguage;
    FontAddresses FontFallbacksByLanguage;
    KESTREL_FIELDS(PluralDelimiter, PersistantPath, GlobalFontFallbacksByLanguage, FontFallbacksByLanguage)

    void MergeSettings(const LocalizationRuntimeSettings& other);
};

class ILocalizationPreferences {
public:
    virtual ~ILocalizationPreferences() = default;

    virtual Task<> SetCultureAsync(const std::optional<Culture>& culture, CancellationToken token) = 0;
};

/// Notes the language in the player's preferences, a turn later. No culture removes the note.
class LocalizationPreferences final : public ILocalizationPreferences {
public:
    static constexpr auto Key = "vorn_localization_language";

    explicit LocalizationPreferences(Log logger);
    Task<> SetCultureAsync(const std::optional<Culture>& culture, CancellationToken token) override;

private:
    Log _logger;
    /// Shared with the writes that wait, so that the language asked for last wins.
    std::shared_ptr<std::string> _language;
};

class DefaultTranslationProvider final : public ITranslationProvider {
public:
    DefaultTranslationProvider(engine::Culture culture, StringTable translations, std::string pluralDelimiter);

    std::optional<engine::Culture> Culture() const override { return _culture; }
    bool IsRightToLeftText() const override { return _transformer && _transformer->IsRightToLeftText(); }
    bool HasString(std::string_view key) const override { return _translations.contains(key); }
    std::string GetString(std::string_view key) const override;

    [[nodiscard]] const std::string& PluralDelimiter() const { return _pluralDelimiter; }

private:
    engine::Culture _culture;
    StringTable _translations;
    std::string _file;   ///< The table's, "localization_strings_en.txt".
    std::string _origin; ///< What supplied the table as it was read; empty for the package.
    Pluralization _pluralization;
    std::string _pluralDelimiter;
    std::unique_ptr<ITransformer> _transformer;
};

/// Loads a culture's table, swaps its fonts in and notes the language. A culture that is not offered gives way to the
/// device's. After a failure the previous table stays.
class DefaultLocalizationSystem final : public ILocalizationSystem {
public:
    DefaultLocalizationSystem(std::shared_ptr<ILocalizationLoader> loader,
                              std::vector<std::shared_ptr<IFontLoader>> fontLoaders,
                              std::shared_ptr<ILocalizationPreferences> preferences, std::string pluralDelimiter,
                              Log logger = Log::Null);

    [[nodiscard]] static std::shared_ptr<DefaultLocalizationSystem> LoadFromSettings(const Log& logger, bool reread);
    [[nodiscard]] static std::shared_ptr<DefaultLocalizationSystem>
    FromSettings(const Log& logger, const LocalizationRuntimeSettings& settings);

    const ITranslationProvider& TranslationProvider() const override { return *_provider; }
    bool FollowContent() override;
    std::optional<std::vector<Culture>> GetCultures() override;
    Task<> LoadAsync(std::optional<Culture> culture, CancellationToken token) override;

private:
    /// The file that the table was read from, as the content lay then.
    struct Read {
        engine::Culture Culture;
        std::string File;
        std::uint64_t Laid = 0;       ///< `ContentFiles::LaidAt` of the file.
        std::uint64_t Generation = 0; ///< Of the content, when it was last compared.
    };

    std::shared_ptr<ILocalizationLoader> _loader;
    std::vector<std::shared_ptr<IFontLoader>> _fontLoaders;
    std::shared_ptr<ILocalizationPreferences> _preferences;
    std::string _pluralDelimiter;
    std::optional<std::vector<Culture>> _cultures;
    std::unique_ptr<ITranslationProvider> _provider = std::make_unique<NullTranslationProvider>();
    std::optional<Read> _read;
    Log _logger;
};

} // namespace kestrel::ui
