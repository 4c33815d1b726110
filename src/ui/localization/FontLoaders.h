#pragma once

#include "core/logging/Log.h"
#include "engine/assets/Assets.h"
#include "engine/locale/Culture.h"
#include "engine/text/Font.h"

#include <map>
#include <optional>

namespace kestrel::ui {

struct CultureFont {
    std::shared_ptr<Font> BaseFont;
    std::vector<std::shared_ptr<Font>> FallbackFonts;
    KESTREL_FIELDS(BaseFont, FallbackFonts)
};

/// Fonts that every text falls back on while their culture is loaded.
struct LocalizationGlobalCultureFontFallbacks : Asset {
    std::vector<std::shared_ptr<Font>> FontAssets;

    void Describe(auto& field) {
        field("FontAssets", FontAssets);
        field("CultureFontAssets", FontAssets); // The list's former name.
    }
};

/// Fallbacks of single fonts while their culture is loaded.
struct LocalizationCultureFontFallbacks : Asset {
    std::vector<CultureFont> CultureFonts;
    KESTREL_FIELDS(CultureFonts)
};

/// From a culture's name to the address of its fonts; letter case is ignored in both.
using FontAddresses = std::optional<std::map<std::string, std::string>>;

class IFontLoader {
public:
    virtual ~IFontLoader() = default;

    /// Never fails: an error is logged, and the previous fonts stay.
    virtual Task<> LoadFontsAsync(Culture culture, CancellationToken token) = 0;
};

/// Keeps the fonts of at most one culture in effect. A culture without an address just takes the previous ones out.
class BundleFontLoader : public IFontLoader {
public:
    BundleFontLoader(Log logger, const FontAddresses& fileAddressByLanguage);

    Task<> LoadFontsAsync(Culture culture, CancellationToken token) final;

protected:
    /// Throws for an asset of the wrong type.
    [[nodiscard]] virtual std::vector<CultureFont> PrepareFonts(const AssetHandle& asset) const = 0;
    virtual void Install(const CultureFont& font) const = 0;
    virtual void Uninstall(const CultureFont& font) const = 0;

    Log _logger;

private:
    struct FontBundleAsset {
        engine::Culture Culture;
        std::vector<CultureFont> CultureFonts;
        AssetHandle LoadOperation;
    };

    Task<std::optional<FontBundleAsset>> LoadTargetAsync(Culture culture) const;
    void SwapCurrentToTarget(std::optional<FontBundleAsset> target);

    std::map<std::string, std::string> _filenamesByLanguage;
    std::optional<FontBundleAsset> _current;
};

class BundleGlobalCultureFontLoader final : public BundleFontLoader {
public:
    using BundleFontLoader::BundleFontLoader;

protected:
    std::vector<CultureFont> PrepareFonts(const AssetHandle& asset) const override;
    void Install(const CultureFont& font) const override;
    void Uninstall(const CultureFont& font) const override;
};

class BundleCultureFontLoader final : public BundleFontLoader {
public:
    using BundleFontLoader::BundleFontLoader;

protected:
    std::vector<CultureFont> PrepareFonts(const AssetHandle& asset) const override;
    void Install(const CultureFont& font) const override;
    void Uninstall(const CultureFont& font) const override;
};

} // namespace kestrel::ui
