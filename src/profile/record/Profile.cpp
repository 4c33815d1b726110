/*
 * Builds a new player's record and turns records into text and back through KestrelJson. Which
 * fields are stored, and under which keys, is settled by Profile::Describe, not here.
 */
#include "profile/record/Profile.h"

#include "core/json/KestrelJson.h"
#include "gamedata/DataTags.h"

namespace kestrel::profile {

const DataTag ProfileDefaults::Rider = DataTags::Character::Ilko;
const DataTag ProfileDefaults::Board = DataTags::Boards::Default;
const DataTag ProfileDefaults::District = DataTags::Districts::Brooklyn;
const DataTag ProfileDefaults::Scheduler = DataTags::Schedulers::Master;

// The collections made here are stored as empty, not null; the others stay absent until something
// makes them. The chosen rider, board, district and scheduler stay unset, which leaves the answer
// to ProfileDefaults.
Profile Profile::Empty() {
    constexpr int StartingKeys = 5;
    Profile profile;
    profile.RiderProfiles.emplace();
    profile.BoardProfiles.emplace().push_back(
        BoardProfile{.Id = ProfileDefaults::Board, .Level = 1, .IsUnlocked = true});
    profile.DistrictProfiles.emplace().push_back(
        DistrictProfile{.Id = ProfileDefaults::District, .IsUnlocked = true, .WasSeen = true});
    profile.SecretStarProfiles.emplace();
    profile.UnlocksSeen.emplace();
    profile.RiderLaddersClaimed.emplace();
    profile.Timers.emplace();
    profile.IncrementalPurchases.emplace();
    // Coins get no entry: the wallet adds one of 0 when they are first asked for.
    profile.Wallet.emplace().push_back({DataTags::Currencies::Key, StartingKeys});
    // Must be set, because the zero value of this enum is Queued, and a new player would start
    // with a deletion request pending.
    profile.Consent.DataProcessingState = DataProcessingJobState::None;
    profile.DailyMissions.emplace();
    profile.MainlineMissions.emplace();
    profile.SeasonPass.ClaimedRewards.emplace();
    return profile;
}

Profile Profile::FromText(std::string_view text) {
    return KestrelJson::Deserialize<Profile>(text);
}

Profile Profile::FromStoredText(std::string_view text, std::vector<std::string>& mended, std::string source) {
    return KestrelJson::DeserializeStored<Profile>(text, std::move(source), mended);
}

std::string Profile::ToText() const {
    return KestrelJson::Serialize(*this);
}

} // namespace kestrel::profile
