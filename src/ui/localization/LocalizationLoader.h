#pragma once

#include "core/logging/Log.h"
#include "engine/base/Fields.h"
#include "engine/base/OrderedMap.h"
#include "engine/locale/Culture.h"
#include "engine/tasks/Task.h"

#include <map>
#include <optional>

namespace kestrel::ui {

using StringTable = std::map<std::string, std::string, std::less<>>;

/// The languages that the content offers. The digests are carried but not used.
struct LanguageManifest {
    static constexpr std::string_view Address = "localization_strings_manifest";
    /// Followed by the culture's name in lower case.
    static constexpr std::string_view TablePrefix = "localization_strings_";

    std::optional<std::string> OriginalHash;
    OrderedMap<std::string, std::string> LanguageCodeToHash;
    KESTREL_FIELDS(OriginalHash, LanguageCodeToHash)

    /// The content file of the culture's table.
    [[nodiscard]] static std::string TableFile(const Culture& culture);
};

class ILocalizationLoader {
public:
    virtual ~ILocalizationLoader() = default;

    /// In the order of their display names.
    virtual Task<std::vector<Culture>> LoadCulturesAsync(CancellationToken token) = 0;
    virtual std::vector<Culture> LoadCultures() = 0;
    virtual Task<StringTable> LoadTranslationAsync(Culture culture, CancellationToken token) = 0;
    /// The same, finished on return.
    virtual StringTable LoadTranslation(Culture culture) const = 0;
};

/// Reads the manifest, which it keeps, and the string tables from text assets. A failure is logged and passed on;
/// a read that has started runs to its end.
class BundleAssetsLocalizationLoader final : public ILocalizationLoader {
public:
    explicit BundleAssetsLocalizationLoader(Log logger) : _logger(std::move(logger)) {}

    Task<std::vector<Culture>> LoadCulturesAsync(CancellationToken token) override;
    std::vector<Culture> LoadCultures() override;
    Task<StringTable> LoadTranslationAsync(Culture culture, CancellationToken token) override;
    StringTable LoadTranslation(Culture culture) const override;

private:
    /// Without `wait`, the task is finished when the call returns.
    Task<std::vector<Culture>> ReadCultures(bool wait);
    Task<StringTable> ReadTranslation(Culture culture, bool wait) const;
    Task<std::string> ReadText(std::string address, bool wait) const;
    /// The table of the file. One that a bundle laid over the package's must read and hold every key of the
    /// package's table; else that is the bundle's fault, reported to `ContentFaults`, and the package's table is given.
    StringTable Vouched(const std::string& file, const std::string& text) const;
    template <class T>
    T Deserialize(const std::string& text) const;
    /// The languages of the manifest; one that a bundle supplied names every language of the package's, or it is
    /// reported and the package's stands in for it.
    std::vector<Culture> VouchedCultures(const std::string& text) const;
    std::vector<Culture> ProcessLanguageManifest(const std::string& text) const;

    Log _logger;
    std::optional<std::vector<Culture>> _cultures;
};

} // namespace kestrel::ui
