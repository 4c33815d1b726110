/*
 * Puts a culture's fonts into effect and takes the previous culture's out. LoadFontsAsync loads
 * and prepares the new asset completely before it swaps it with _current, which keeps the asset's
 * handle for as long as its fonts are installed. The base class owns this sequence; the derived
 * classes decide how fonts are read from the asset, and whether they join the library's global
 * fallbacks or the list of one base font.
 */
#include "ui/localization/FontLoaders.h"

#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

#include <algorithm>

namespace kestrel::ui {

BundleFontLoader::BundleFontLoader(Log logger, const FontAddresses& fileAddressByLanguage)
    : _logger(std::move(logger)) {
    // Keys that differ only in case merge, and the last in map order wins: of "EN" and "en", the
    // address of "en" is kept.
    for (const auto& [language, address] : fileAddressByLanguage.value_or(FontAddresses::value_type())) {
        _filenamesByLanguage[Strings::ToLower(language)] = Strings::ToLower(address);
    }
}

Task<> BundleFontLoader::LoadFontsAsync(Culture culture, CancellationToken) {
    if (_current && _current->Culture == culture) {
        co_return;
    }
    try {
        SwapCurrentToTarget(co_await LoadTargetAsync(culture));
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Error while loading fonts for: {0}", culture);
        _logger.Exception(error);
    }
}

Task<std::optional<BundleFontLoader::FontBundleAsset>> BundleFontLoader::LoadTargetAsync(Culture culture) const {
    const auto found = _filenamesByLanguage.find(Strings::ToLower(culture.Name()));
    if (found == _filenamesByLanguage.end()) {
        co_return std::nullopt;
    }
    const std::string& address = found->second;
    const AssetHandle load = PerGame<Assets>().LoadAsync(address);
    co_await load.Done();
    try {
        if (!load.Succeeded()) {
            throw ContentException("Failed loading addressable font asset: " + address, load.Error());
        }
        std::vector<CultureFont> fonts = PrepareFonts(load);
        // Install and Uninstall use BaseFont without a check, so entries without one are dropped
        // here.
        std::erase_if(fonts, [](const CultureFont& font) { return !font.BaseFont; });
        co_return FontBundleAsset{culture, std::move(fonts), load};
    } catch (const std::exception& error) {
        // On success the handle passes to the bundle and is released at a later swap. Here no
        // bundle takes it over, so it is released before the exception goes on.
        load.Release();
        _logger.ErrorFormat("Could not read file in addressable assets: {0}, (error was: {1})", address, error);
        throw;
    }
}

void BundleFontLoader::SwapCurrentToTarget(std::optional<FontBundleAsset> target) {
    if (_current) {
        for (const CultureFont& font : _current->CultureFonts) {
            Uninstall(font);
        }
        _current->LoadOperation.Release();
    }
    _current = std::move(target);
    if (_current) {
        for (const CultureFont& font : _current->CultureFonts) {
            Install(font);
        }
    }
}

std::vector<CultureFont> BundleGlobalCultureFontLoader::PrepareFonts(const AssetHandle& asset) const {
    std::vector<CultureFont> fonts;
    for (const auto& font : asset.Result<LocalizationGlobalCultureFontFallbacks>()->FontAssets) {
        fonts.push_back({font, {}});
    }
    return fonts;
}

void BundleGlobalCultureFontLoader::Install(const CultureFont& font) const {
    PerGame<FontLibrary>().GlobalFallbacks.push_back(font.BaseFont);
}

void BundleGlobalCultureFontLoader::Uninstall(const CultureFont& font) const {
    auto& fallbacks = PerGame<FontLibrary>().GlobalFallbacks;
    // Only the first match goes, which balances Install: a font listed twice is added twice and
    // removed twice.
    if (const auto found = std::ranges::find(fallbacks, font.BaseFont); found != fallbacks.end()) {
        fallbacks.erase(found);
    }
}

std::vector<CultureFont> BundleCultureFontLoader::PrepareFonts(const AssetHandle& asset) const {
    std::vector<CultureFont> fonts = asset.Result<LocalizationCultureFontFallbacks>()->CultureFonts;
    // An empty list is only logged: the load still succeeds, and the swap then removes the old
    // fonts and installs none.
    if (fonts.empty()) {
        _logger.Error("Preparing: Asset is either null or has no fonts");
    }
    return fonts;
}

void BundleCultureFontLoader::Install(const CultureFont& font) const {
    // Whatever the list held is replaced, so of two entries for the same base font the later one
    // wins.
    font.BaseFont->Fallbacks.clear();
    for (const auto& fallback : font.FallbackFonts) {
        if (fallback) {
            font.BaseFont->Fallbacks.push_back(fallback->Clone());
        }
    }
}

void BundleCultureFontLoader::Uninstall(const CultureFont& font) const {
    font.BaseFont->Fallbacks.clear();
}

} // namespace kestrel::ui
