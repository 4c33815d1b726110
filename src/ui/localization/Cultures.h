#pragma once

#include "engine/locale/Culture.h"

#include <memory>
#include <optional>
#include <span>

namespace kestrel::ui {

/// Picks among the cultures that the content offers.
namespace CultureHelper {

/// By the device's language id, else by its language, else "en" (with an error) whether that is offered or not.
[[nodiscard]] Culture GetDeviceCulture(std::span<const Culture> availableCultures);
[[nodiscard]] bool IsValidCulture(const std::optional<Culture>& culture, std::span<const Culture> availableCultures);
/// None for an unknown name.
[[nodiscard]] std::optional<Culture> GetCultureForLanguage(const std::optional<std::string>& language);
/// As above, but a Chinese id that is not offered gives the first offered culture of the same script.
[[nodiscard]] std::optional<Culture> GetCultureForLanguage(const std::optional<std::string>& languageId,
                                                           std::span<const Culture> availableCultures);
/// Turns an id of the device into a culture name; none for an empty one.
[[nodiscard]] std::optional<std::string> Sanitize(std::string_view baseValue);

} // namespace CultureHelper

/// Names the family of plural rules that a language belongs to. Texts are served whole: nothing selects a form.
struct Pluralization {
    int Family = 1;
};

namespace PluralizationHelper {
[[nodiscard]] Pluralization Get(const Culture& culture);
}

/// Prepares the texts of a culture for display.
class ITransformer {
public:
    virtual ~ITransformer() = default;

    [[nodiscard]] virtual bool IsRightToLeftText() const = 0;
    [[nodiscard]] virtual std::string Apply(std::string_view source) const = 0;
};

/// Joins the letters and leaves the order of the text to the label, so format items and tags come through intact.
class ArabicTransformer final : public ITransformer {
public:
    bool IsRightToLeftText() const override { return true; }
    std::string Apply(std::string_view source) const override { return JoinArabicLetters(source); }
};

namespace TransformerHelper {
/// Null for a culture that needs none.
[[nodiscard]] std::unique_ptr<ITransformer> Get(const Culture& culture);
} // namespace TransformerHelper

class ILocaleServices {
public:
    virtual ~ILocaleServices() = default;

    [[nodiscard]] virtual std::string GetLanguage() const = 0;
    /// In lower case.
    [[nodiscard]] virtual std::string GetRegion(std::string_view fallback) const = 0;
    [[nodiscard]] virtual std::string GetCurrencyCode() const = 0;
    [[nodiscard]] virtual std::string GetCurrencySymbol() const = 0;
    [[nodiscard]] virtual std::string GetLanguageID() const = 0;
};

class DeviceLocaleServices final : public ILocaleServices {
public:
    std::string GetLanguage() const override;
    std::string GetRegion(std::string_view fallback) const override;
    std::string GetCurrencyCode() const override;
    std::string GetCurrencySymbol() const override;
    std::string GetLanguageID() const override;
};

} // namespace kestrel::ui
