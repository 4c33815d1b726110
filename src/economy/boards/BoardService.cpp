/*
 * Joins the game data of the boards with their assets and answers questions about both, along with
 * the player's board profile. The constructor fills two parallel lists, records and assets, in
 * which the same index means the same board; the lookups find a record by its tag and use its
 * position for the assets. The default board comes first and stands in where a board's record or
 * assets are asked for and not found. Unlocking goes through the profile and is then announced on
 * the event bus.
 */
#include "economy/boards/BoardService.h"

#include "core/logging/Logs.h"
#include "economy/Catalogues.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {
namespace {

/// A board that the game data names and the config lacks falls back to the default board; where a bundle supplied
/// the config, that is the bundle's fault.
void LogMissingAssets(DataTag board, const BoardsConfig& config) {
    const std::string why = fmt::format("No Board Asset was found for: {}. Returning default board instead.", board);
    // A config without a source file, or whose file has no origin, is not reported as a content
    // fault. The error is logged in either case.
    if (const Assets* assets = FindPerGame<Assets>();
        assets && !config.SourceFile().empty() && !assets->Files.OriginOf(config.SourceFile()).empty()) {
        PerGame<ContentFaults>().Report(config.SourceFile(), why);
    }
    Logs::Default().Error(why);
}

/// A later entry replaces an earlier one.
template <class Entry>
const Entry* FindLast(const std::vector<Entry>& entries, auto type) {
    // Searching from the back makes the last match win: with entries of the same type at 0 and 2,
    // the one at 2 is returned.
    const auto found = std::ranges::find(entries.rbegin(), entries.rend(), type, &Entry::Type);
    return found == entries.rend() ? nullptr : &*found;
}

} // namespace

BoardService::BoardService(std::shared_ptr<const BoardsConfig> config, const BoardCollection& collection,
                           profile::PlayerProfile& profile, IMetaEventBus& eventBus, bool boardFeatureEnabled,
                           bool enableDebugging)
    : _config(std::move(config)),
      _boards(profile.PlayerBoardsProfile()),
      _eventBus(eventBus),
      _boardFeatureEnabled(boardFeatureEnabled),
      _allBoardData{collection.DefaultBoard} {
    // Add throws on a tag that is already in the list, so the collection may neither name a board
    // twice nor repeat the default board, which is in the list from the start.
    for (const BoardData& board : collection.Boards) {
        catalogue::Add(_allBoardData, board);
    }
    // With debugging on, boards that have only assets get placeholder steps and can be looked up
    // like the others. This runs after the collection's boards are in, so real data takes
    // precedence.
    for (const BoardAssets& assets : _config->Boards) {
        if (enableDebugging && !catalogue::Find(_allBoardData, assets.DataTag)) {
            _allBoardData.push_back({.DataTag = assets.DataTag, .UpgradeSteps = catalogue::PlaceholderSteps()});
        }
    }
    // Each record gets exactly one entry of assets, with the default board's as a substitute, or
    // the indices of the two lists would drift apart. A record added after this loop would have no
    // assets at its index.
    for (const BoardData& board : _allBoardData) {
        const BoardAssets* assets = board.DataTag == DataTags::Boards::Default
                                        ? &_config->DefaultBoard
                                        : catalogue::Find(_config->Boards, board.DataTag);
        if (!assets) {
            LogMissingAssets(board.DataTag, *_config);
        }
        _allBoardAssets.push_back(assets ? *assets : _config->DefaultBoard);
    }
}

std::vector<AssetRef> BoardService::Collect(AssetRef BoardAssets::* field) const {
    std::vector<AssetRef> references;
    for (const BoardAssets& assets : _allBoardAssets) {
        // The result has one reference per board in list order, so the default board's reference
        // repeats for boards that fell back to it.
        references.push_back(assets.*field);
    }
    return references;
}

const IBoardService::BoardAssets& BoardService::GetBoardAsset(DataTag board) const {
    if (const BoardData* record = catalogue::Find(_allBoardData, board)) {
        // The record's distance from the start of its list is its index: the third record gives 2,
        // and so the third entry of assets.
        return _allBoardAssets[record - _allBoardData.data()];
    }
    LogMissingAssets(board, *_config);
    return _config->DefaultBoard;
}

const BoardData& BoardService::GetBoardOrDefault(DataTag board) const {
    if (const BoardData* record = catalogue::Find(_allBoardData, board)) {
        return *record;
    }
    Logs::Default().Error(fmt::format("No Board Data was found for: {}. Returning default board instead.", board));
    // The front is the default board, because the constructor puts it in before all others.
    return _allBoardData.front();
}

std::string BoardService::GetBoardOrDefaultName(DataTag board) const {
    return ui::LocalizationHelper::GetStringWithFormatKey(ui::LocalizationHelper::BoardDetailKeys::BoardName,
                                                          GetBoardOrDefault(board).LocalizationKey.Text());
}

float BoardService::GetSelectedBoardMultiplier() const {
    const auto step = UpgradeExtensions::TryGetUpgradeStepForLevel(GetPlayerSelectedBoardData().UpgradeSteps,
                                                                   GetSelectedBoardProfile().Level);
    // A level without a step leaves the multiplier neutral.
    return step ? step->Multiplier : 1;
}

void BoardService::SetBoardUnlocked(DataTag board, bool isUnlocked) {
    // The profile changes before the event goes out, so a listener that reads it finds the board
    // unlocked. Locking raises no event, while unlocking raises one even if the board was unlocked
    // already.
    _boards.SetBoardUnlock(board, isUnlocked);
    if (isUnlocked) {
        _eventBus.Raise(UnlockEvent{.Datatag = board, .Name = GetBoardOrDefaultName(board)});
    }
}

int BoardService::GetBoardMaxLevel(DataTag board) const {
    const BoardData* record = catalogue::Find(_allBoardData, board);
    // An unknown board gives 0 without an error in the log; the default board's levels are not
    // used in its place.
    return record ? catalogue::MaxLevel(record->UpgradeSteps) : 0;
}

int BoardService::GetAmountOfTokensNeededToReachMaxLevel(DataTag board) const {
    const BoardData* record = catalogue::Find(_allBoardData, board);
    return record ? catalogue::TokensToMaxLevel(record->UpgradeSteps, GetCurrentBoardLevel(board)) : 0;
}

bool BoardService::HasAnyBoardWithUpgrades(const IUpgradeService& upgradeService) const {
    return std::ranges::any_of(_allBoardData,
                               [&](const BoardData& board) { return upgradeService.CanUpgrade(board.DataTag); });
}

float BoardService::EvaluateAudioCurve(BoardAudioAssets::CurveType type, float step) const {
    if (const auto* entry = FindLast(_config->AudioAssets.Curves, type)) {
        return entry->Curve.Evaluate(step);
    }
    Logs::Default().Error(fmt::format("No Board Audio  Curve was found for: {}.", type));
    return 0;
}

std::shared_ptr<AudioDataAsset> BoardService::GetBoardAudio(BoardAudioAssets::Type type) const {
    // The riding sound belongs to the selected board, so an entry of this type in the shared audio
    // list is never consulted.
    if (type == BoardAudioAssets::Type::Riding) {
        return GetPlayerSelectedBoardAsset().RidingAudio;
    }
    if (const auto* entry = FindLast(_config->AudioAssets.Audios, type)) {
        return entry->Audio;
    }
    Logs::Default().Error(fmt::format("No Board Audio  was found for: {}.", type));
    // Callers have to expect null when the config has no entry for the type.
    return nullptr;
}

std::vector<DataTag> BoardService::GetAllBoardsOfUnlockType(UnlockType unlockType) const {
    return catalogue::OfUnlockType(_allBoardData, unlockType);
}

UnlockType BoardService::GetUnlockTypeForBoard(DataTag board) const {
    const BoardData* record = catalogue::Find(_allBoardData, board);
    // An unknown board counts as an XP reward, so its unlock message is the one for that type.
    return record ? record->UnlockType : UnlockType::XPReward;
}

std::string BoardService::GetLocalizedUnlockedMessageForBoard(DataTag board) const {
    namespace Text = ui::LocalizationHelper::BoardDetailKeys;
    // The keys are picked by the numeric value of the unlock type, so their order has to follow
    // the enum. A swapped pair would compile and show the wrong text.
    static constexpr catalogue::UnlockKeys Keys{Text::UnlockedByXP, Text::UnlockedByMysteryBox, Text::UnlockedByAdsBox,
                                                Text::UnlockedBySeasonPass};
    return catalogue::UnlockMessage(Keys, GetUnlockTypeForBoard(board));
}

std::vector<DataTag> BoardService::GetAllUnlockedBoardsForMysteryBox(DataTag mysteryBox) const {
    // A box that unlocks nothing has no type, which matches no record and gives an empty list. The
    // player's profile is not consulted, so boards already owned are included.
    return catalogue::OfUnlockType(_allBoardData, catalogue::UnlockTypeOfBox(mysteryBox));
}

} // namespace kestrel::economy
