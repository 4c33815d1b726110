/*
 * Works out a player's present age from a consent record and moves the record between JSON and
 * storage.
 */
#include "ads/consent/ConsentData.h"

#include "core/json/KestrelJson.h"
#include "engine/json/DateTimeJson.h"

namespace kestrel::ads {

int ConsentData::GetCalculatedAge() const {
    // Without a date the entered age stands as it is. Without an age the -1 makes IsCoppaUser
    // true, so an unknown age counts as too young.
    if (!age || !registrationDate) {
        return age.value_or(-1);
    }
    const DateTime now = DateTime::UtcNow();
    const int years = now.Year() - registrationDate->Year();
    // Age 12 entered on 10 June 2020 and read on 1 March 2024: years is 4, the date is later than
    // 1 March 2020, so the result is 12 + 4 - 1 = 15.
    const bool beforeAnniversary = registrationDate->Date() > now.AddYears(-years);
    return TruncateToInt(static_cast<double>(*age) + years - (beforeAnniversary ? 1 : 0));
}

std::string ConsentData::ToString() const {
    return KestrelJson::Serialize(*this);
}

std::optional<ConsentData> ConsentData::FromStream(const ByteStream& stream, std::vector<std::string>& mended) {
    // The game writes the answers as a record, never as null.
    return KestrelJson::DeserializeStored<ConsentData>(Convert::ToBytes(stream), "Stored consent", mended);
}

Task<std::optional<ConsentData>> LocalStorageResolver::Resolve(CancellationToken token) {
    co_return ConsentData::FromStream(co_await _storage->ReadStream(_storageID, token), _mended);
}

void LocalStorageResolver::Store(const ConsentData& data) {
    _storage->WriteTransactional(_storageID, Convert::ToStream(data.ToString()));
}

} // namespace kestrel::ads
