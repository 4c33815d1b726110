#pragma once
// What the player has of each rider, board and district. An item without an entry is locked, unseen and at level 1.

#include "profile/parts/ProfilePart.h"

namespace kestrel::profile {

class PlayerRidersProfile : public ProfilePart<RidersProfile> {
public:
    using ProfilePart::ProfilePart;

    [[nodiscard]] bool IsRiderUnlocked(DataTag id) const { return Read(id).IsUnlocked; }
    [[nodiscard]] bool WasRiderSeen(DataTag id) const { return Read(id).WasSeen; }
    [[nodiscard]] int GetRiderLevel(DataTag id) const { return Read(id).Level; }
    [[nodiscard]] int GetHighscore(DataTag id) const { return Read(id).Highscore; }
    void SetRiderUnlock(DataTag id, bool unlocked) { Edit(id).IsUnlocked = unlocked; }
    void SetRiderSeen(DataTag id, bool seen) { Edit(id).WasSeen = seen; }
    void SetRiderLevel(DataTag id, int level) { Edit(id).Level = level; }
    void SetHighscore(DataTag id, int highscore) { Edit(id).Highscore = highscore; }

private:
    [[nodiscard]] RiderProfile Read(DataTag id) const;
    RiderProfile& Edit(DataTag id);
};

class PlayerBoardsProfile : public ProfilePart<BoardsProfile> {
public:
    using ProfilePart::ProfilePart;

    [[nodiscard]] bool IsBoardUnlocked(DataTag id) const { return Read(id).IsUnlocked; }
    [[nodiscard]] bool WasBoardSeen(DataTag id) const { return Read(id).WasSeen; }
    [[nodiscard]] bool AnyBoardUnlockedButWasNotSeen() const;
    void SetBoardUnlock(DataTag id, bool unlocked) { Edit(id).IsUnlocked = unlocked; }
    void SetBoardWasSeen(DataTag id, bool wasSeen) { Edit(id).WasSeen = wasSeen; }
    /// A board without an entry only gets one, at level 1.
    void LevelUp(DataTag id);
    /// Adds the entry when it is missing.
    BoardProfile GetBoardProfile(DataTag id);
    [[nodiscard]] static BoardProfile GetNewBoardProfile(DataTag id) { return {.Id = id, .Level = 1}; }
    void SetSelectedBoard(DataTag id) { Change().SelectedBoard = id; }
    /// The first call for a new player selects the default board.
    DataTag GetSelectedBoard();
    BoardProfile GetSelectedBoardProfile() { return GetBoardProfile(GetSelectedBoard()); }

private:
    [[nodiscard]] BoardProfile Read(DataTag id) const;
    BoardProfile& Edit(DataTag id);
};

class PlayerDistrictProfile : public ProfilePart<DistrictsProfile> {
public:
    using ProfilePart::ProfilePart;

    [[nodiscard]] DataTag District() const;
    /// A district that is entered for the first time becomes the recent unlock.
    void SetDistrict(DataTag district);
    [[nodiscard]] DataTag Scheduler() const;
    void SetScheduler(DataTag scheduler) { Change().Scheduler = scheduler; }
    [[nodiscard]] bool IsDistrictRecentUnlock() const;
    [[nodiscard]] DataTag GetDistrictRecentUnlock() const { return _record.DistrictRecentUnlock; }
    [[nodiscard]] bool IsDistrictUnlocked(DataTag id) const { return Read(id).IsUnlocked; }
    [[nodiscard]] bool GetDistrictSeen(DataTag id) const { return Read(id).WasSeen; }
    void SetDistrictUnlock(DataTag id, bool unlocked) { Edit(id).IsUnlocked = unlocked; }
    void SetDistrictSeen(DataTag id, bool wasSeen) { Edit(id).WasSeen = wasSeen; }
    [[nodiscard]] std::vector<DataTag> GetUnlockedDistrictIds() const;

private:
    [[nodiscard]] DistrictProfile Read(DataTag id) const;
    DistrictProfile& Edit(DataTag id);
};

} // namespace kestrel::profile
