/*
 * Looks up and edits the entries for riders, boards and districts. In each part Read returns the
 * entry or a default without storing anything, while Edit adds a missing entry and marks the
 * change. Both use the same defaults, so an item reads the same before and after its entry is
 * added.
 */
#include "profile/parts/ItemParts.h"

namespace kestrel::profile {

RiderProfile PlayerRidersProfile::Read(DataTag id) const {
    return EntryOr(_record.RiderProfiles, {.Id = id, .Level = 1});
}

RiderProfile& PlayerRidersProfile::Edit(DataTag id) {
    return EntryOrAdd(Change().RiderProfiles, {.Id = id, .Level = 1});
}

BoardProfile PlayerBoardsProfile::Read(DataTag id) const {
    return EntryOr(_record.BoardProfiles, GetNewBoardProfile(id));
}

BoardProfile& PlayerBoardsProfile::Edit(DataTag id) {
    return EntryOrAdd(Change().BoardProfiles, GetNewBoardProfile(id));
}

bool PlayerBoardsProfile::AnyBoardUnlockedButWasNotSeen() const {
    // An entry in the list can be null, hence the test before its fields are read.
    return std::ranges::any_of(Present(_record.BoardProfiles),
                               [](const auto& board) { return board && board->IsUnlocked && !board->WasSeen; });
}

void PlayerBoardsProfile::LevelUp(DataTag id) {
    // Must be looked up before Edit, which adds the missing entry. A new board thus stays at level
    // 1, while one at level 3 goes to 4.
    const bool known = FindEntry(_record.BoardProfiles, id) != nullptr;
    BoardProfile& board = Edit(id);
    board.Level = SaturatingSum(board.Level, known ? 1 : 0);
}

BoardProfile PlayerBoardsProfile::GetBoardProfile(DataTag id) {
    const BoardProfile& board = EntryOrAdd(_record.BoardProfiles, GetNewBoardProfile(id));
    // A stored level of 0 is raised to 1. `board` refers to the entry that LevelUp edits, so the
    // returned copy has the new level.
    if (board.Level == 0) {
        LevelUp(id);
    }
    return board;
}

DataTag PlayerBoardsProfile::GetSelectedBoard() {
    if (_record.SelectedBoard == DataTag::None) {
        SetBoardUnlock(ProfileDefaults::Board, true);
        SetBoardWasSeen(ProfileDefaults::Board, true);
        SetSelectedBoard(ProfileDefaults::Board);
    }
    return _record.SelectedBoard;
}

DistrictProfile PlayerDistrictProfile::Read(DataTag id) const {
    return EntryOr(_record.DistrictProfiles, {.Id = id});
}

DistrictProfile& PlayerDistrictProfile::Edit(DataTag id) {
    return EntryOrAdd(Change().DistrictProfiles, {.Id = id});
}

// Unlike GetSelectedBoard, this only answers with the default and does not store it.
DataTag PlayerDistrictProfile::District() const {
    return _record.District == DataTag::None ? ProfileDefaults::District : _record.District;
}

void PlayerDistrictProfile::SetDistrict(DataTag district) {
    Change().District = district;
    // Has to read the seen mark before the next line sets it. The first visit records the district
    // as the recent unlock; a second visit resets that to None.
    _record.DistrictRecentUnlock = GetDistrictSeen(district) ? DataTag::None : district;
    SetDistrictSeen(district, true);
}

DataTag PlayerDistrictProfile::Scheduler() const {
    return _record.Scheduler == DataTag::None ? ProfileDefaults::Scheduler : _record.Scheduler;
}

bool PlayerDistrictProfile::IsDistrictRecentUnlock() const {
    // Without the first test, a profile with neither field set would compare None with None and
    // give true.
    return _record.District != DataTag::None && _record.District == _record.DistrictRecentUnlock;
}

std::vector<DataTag> PlayerDistrictProfile::GetUnlockedDistrictIds() const {
    std::vector<DataTag> ids;
    for (const auto& district : Present(_record.DistrictProfiles)) {
        if (district && district->IsUnlocked) {
            ids.push_back(district->Id);
        }
    }
    return ids;
}

} // namespace kestrel::profile
