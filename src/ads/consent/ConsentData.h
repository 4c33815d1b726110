#pragma once

#include "core/storage/IStorage.h"
#include "engine/base/DateTime.h"

#include <optional>

namespace kestrel::ads {

/// What the player has told us about age and tracking. Anything not yet asked is absent.
struct ConsentData {
    /// From this age on a player may consent.
    static constexpr int AgeOfConsent = 16;

    std::optional<int> age;
    /// When the age was entered.
    std::optional<DateTime> registrationDate;
    std::optional<bool> gdprConsent;

    void Describe(auto& field) {
        field("age", age);
        field("registrationDate", registrationDate);
        field("gdprConsent", gdprConsent);
    }

    /// The age counted forward by whole years to today; -1 when absent.
    [[nodiscard]] int GetCalculatedAge() const;
    [[nodiscard]] bool IsCoppaUser() const { return GetCalculatedAge() < AgeOfConsent; }

    /// The record's JSON.
    [[nodiscard]] std::string ToString() const;
    /// None for a document that is null. A field that cannot be read counts as not asked, with a line in `mended`.
    [[nodiscard]] static std::optional<ConsentData> FromStream(const ByteStream& stream,
                                                               std::vector<std::string>& mended);

    bool operator==(const ConsentData& other) const { return age == other.age && gdprConsent == other.gdprConsent; }
};

/// A place where a consent record may be found.
class IResolver {
public:
    virtual ~IResolver() = default;

    /// Whether a record found here is to be copied into the local store.
    [[nodiscard]] virtual bool ShouldMigrate() const = 0;
    virtual Task<std::optional<ConsentData>> Resolve(CancellationToken token) = 0;
    /// One line for each field of the last record found that could not be read, and so counts as not asked.
    [[nodiscard]] virtual std::vector<std::string> TakeMended() { return {}; }
};

class LocalStorageResolver final : public IResolver {
public:
    static constexpr std::string_view StorageKey = "Vorn.Consent.ConsentDataKey";

    LocalStorageResolver(std::string storageID, std::shared_ptr<IStorage> storage)
        : _storage(std::move(storage)), _storageID(std::move(storageID)) {}

    bool ShouldMigrate() const override { return false; }
    Task<std::optional<ConsentData>> Resolve(CancellationToken token) override;
    std::vector<std::string> TakeMended() override { return std::exchange(_mended, {}); }
    void Store(const ConsentData& data);

private:
    std::shared_ptr<IStorage> _storage;
    std::string _storageID;
    std::vector<std::string> _mended;
};

} // namespace kestrel::ads
