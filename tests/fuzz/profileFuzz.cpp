// The readers of what the game keeps on the device, each given any bytes as its file: the profile, with the snapshot
// of an unfinished run in it, the settings, the consent and the login identity. Each gives a value or the error that
// its caller takes for a damaged file, and a value that is read is written and reads back to itself, with no field
// left that cannot be read. A profile that cannot be read is set aside whole; one with fields that cannot be used
// keeps the rest, and a copy as it was is kept aside. The snapshot of a run is credited once, however often the game
// starts.
#include "FuzzFaults.h"
#include "MemoryStorage.h"
#include "account/auth/AuthJson.h"
#include "account/auth/AuthStorage.h"
#include "ads/consent/ConsentData.h"
#include "core/json/KestrelJson.h"
#include "profile/PlayerProfile.h"
#include "profile/settings/PlayerSettingsService.h"
#include "profile/storage/ProfileStorages.h"

using namespace kestrel;
using fuzz::Fault;
using fuzz::MemoryStorage;
using fuzz::ReadOrRefuse;

namespace {

std::shared_ptr<MemoryStorage> StorageWith(const std::string& key, std::string_view bytes) {
    auto storage = std::make_shared<MemoryStorage>();
    storage->Files[key] = std::string(bytes);
    return storage;
}

template <class T>
T Finished(const Task<T>& task, std::string_view what) {
    if (!task.IsDone()) {
        Fault("a read from memory waits", what);
    }
    return task.Result();
}

/// Two starts on one profile file: the second finds what the first wrote.
void CheckProfile(std::string_view text) {
    using profile::PersistentProfileStorage;
    const auto storage = StorageWith(PersistentProfileStorage::Key, text);
    PersistentProfileStorage stored(Log::Null, storage);
    std::optional<profile::Profile> read;
    try {
        profile::StoredProfile found = stored.Read();
        if (!found.Mended.empty()) {
            stored.KeepCopyAside();
            if (storage->Files[PersistentProfileStorage::Key] != text ||
                storage->Files[PersistentProfileStorage::CorruptKey] != text) {
                Fault("a profile with damaged fields is not kept aside as it was", text);
            }
        }
        read = std::move(found.Record);
    } catch (const profile::ProfileCorruptedException&) {
        stored.SetAside();
        if (storage->Files.contains(PersistentProfileStorage::Key) ||
            storage->Files[PersistentProfileStorage::CorruptKey] != text) {
            Fault("a damaged profile is not kept whole", text);
        }
        return;
    }
    profile::PlayerProfile first(*read);
    const profile::PlayerCurrencyProfile& wallet = first.CurrencyProfile();
    const profile::CoreRunData run = read->IncompleteRun.Time > 0 ? read->IncompleteRun : profile::CoreRunData{};
    const int coins = SaturatingSum(wallet.Coins(), run.Coins);
    const int keys = SaturatingSum(wallet.Keys(), run.Keys);
    first.ProgressionProfile().AddIncompleteRun();
    if (wallet.Coins() != coins || wallet.Keys() != keys) {
        Fault("the unfinished run is not credited", read->ToText());
    }
    stored.Write(first.AsProfile());
    const std::string written = storage->Files[PersistentProfileStorage::Key];

    profile::StoredProfile again = Finished(stored.Read({}), "profile");
    if (!again.Mended.empty()) {
        Fault("what the game wrote has a field that it cannot read", again.Mended.front());
    }
    profile::PlayerProfile second(std::move(again.Record));
    second.ProgressionProfile().AddIncompleteRun();
    if (second.AsProfile().ToText() != written) {
        Fault("a second start changes the profile", written);
    }
}

void CheckSettings(std::string_view text) {
    using profile::PersistentGameSettingsStorage;
    PersistentGameSettingsStorage stored(StorageWith(PersistentGameSettingsStorage::KEY, text));
    const auto settings = ReadOrRefuse([&] { return Finished(stored.ReadAsync({}), "settings"); });
    if (settings) {
        const std::string written = KestrelJson::Serialize(*settings);
        if (KestrelJson::Serialize(KestrelJson::Deserialize<profile::GameSettings>(written)) != written) {
            Fault("rewritten settings differ", written);
        }
    }
}

void CheckConsent(std::string_view text) {
    std::vector<std::string> mended;
    const auto consent =
        ReadOrRefuse([&] { return ads::ConsentData::FromStream(Convert::ToStream(std::string(text)), mended); });
    if (consent && *consent) {
        const std::string written = (*consent)->ToString();
        const auto back = ads::ConsentData::FromStream(Convert::ToStream(written), mended);
        if (!back || back->ToString() != written || !mended.empty()) {
            Fault("a rewritten consent differs", written);
        }
    }
}

/// The start takes a failure, as an invalid identity, for none stored.
void CheckIdentity(std::string_view text) {
    const auto storage = StorageWith("identity", text);
    account::AuthPersistentStorage stored(Log::Null, storage);
    const auto identity = ReadOrRefuse([&] { return Finished(stored.FetchIdentity({}), "identity"); });
    if (!identity || !identity->IsValid()) {
        return;
    }
    Finished(stored.StoreIdentity(*identity, {}), "identity");
    const std::string written = storage->Files["identity"];
    if (account::AuthJson::Serialize(Finished(stored.FetchIdentity({}), "identity")) != written) {
        Fault("a rewritten identity differs", written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckProfile(text);
    CheckSettings(text);
    CheckConsent(text);
    CheckIdentity(text);
    return 0;
}
