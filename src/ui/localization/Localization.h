#pragma once

#include "engine/locale/Culture.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <vector>

namespace kestrel::ui {

/// The texts of one culture.
class ITranslationProvider {
public:
    virtual ~ITranslationProvider() = default;

    [[nodiscard]] virtual std::optional<engine::Culture> Culture() const = 0;
    [[nodiscard]] virtual bool IsRightToLeftText() const = 0;
    [[nodiscard]] bool IsCulture(const std::optional<engine::Culture>& culture) const {
        return culture && Culture() == culture;
    }
    [[nodiscard]] virtual bool HasString(std::string_view key) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key) const = 0;
};

class ILocalizationSystem {
public:
    virtual ~ILocalizationSystem() = default;

    [[nodiscard]] virtual const ITranslationProvider& TranslationProvider() const = 0;
    /// Reads the table again where the content has been laid anew over the file that it came from, so that the texts
    /// are always those of the stack of content as it lies; gives whether it did.
    virtual bool FollowContent() { return false; }
    /// None until the list has been read.
    [[nodiscard]] virtual std::optional<std::vector<Culture>> GetCultures() = 0;
    virtual Task<> LoadAsync(std::optional<Culture> culture, CancellationToken token) = 0;
};

class ILocalizationListener {
public:
    virtual void OnLocalizationChanged() = 0;

protected:
    ~ILocalizationListener() = default;
};

/// Answers "null" to every key.
class NullTranslationProvider final : public ITranslationProvider {
public:
    std::optional<engine::Culture> Culture() const override { return std::nullopt; }
    bool IsRightToLeftText() const override { return false; }
    bool HasString(std::string_view) const override { return false; }
    std::string GetString(std::string_view) const override { return "null"; }
};

/// The texts of the current language. Until start-up has loaded a table, every text reads "null". The texts follow
/// the content: a table laid anew over the one read (a downloaded bundle's) is read at once, the next text asked for is
/// of it, and the listeners are told within the frame. Main thread only.
class Localization {
public:
    /// Throws when called twice or off the main thread.
    static void Initialize(std::shared_ptr<ILocalizationSystem> system);
    [[nodiscard]] static bool IsInitialized();

    /// Tells the listeners however the load ends, and then ends as it did.
    static Task<> LoadAsync(std::optional<Culture> culture, CancellationToken token = {});

    [[nodiscard]] static bool IsRightToLeftText();
    [[nodiscard]] static std::optional<Culture> CurrentCulture();
    [[nodiscard]] static std::optional<std::vector<Culture>> AvailableCultures();
    [[nodiscard]] static bool HasString(std::string_view key);
    /// "Missing key: " and the key when the table lacks it.
    [[nodiscard]] static std::string GetString(std::string_view key);

    /// A listener unregisters before it dies. One that is registered twice is told twice.
    static void RegisterListener(ILocalizationListener& listener);
    static void UnregisterListener(ILocalizationListener& listener);
};

} // namespace kestrel::ui
