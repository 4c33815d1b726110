/*
 * Joins the configured boards' assets with their game data and with what the player has of each,
 * behind one interface. The lists of boards are kept in the service itself, while the selection,
 * the unlocks, the levels and the seen flags are asked of the player's boards profile on each
 * call. Queries about the selected board first take its tag from the profile and then go through
 * the ordinary lookup by tag. The mystery box rewards build on the unlock, level and token
 * queries.
 */
#pragma once

#include "core/events/MetaEventBus.h"
#include "economy/boards/BoardsConfig.h"
#include "gamedata/records/Boards.h"
#include "profile/PlayerProfile.h"

namespace kestrel::economy {

class IUpgradeService;

/// The boards: their game data joined with their assets, and what the player has of each.
/// An unknown board is logged and answered with the default one.
class IBoardService {
public:
    using BoardAssets = BoardsConfig::BoardAssets;
    virtual ~IBoardService() = default;

    // A view, not a copy: a caller that keeps the assets for longer than the service lives must
    // copy them.
    [[nodiscard]] virtual std::span<const BoardAssets> GetAllBoardAssets() const = 0;
    [[nodiscard]] virtual const BoardAssets& GetBoardAsset(DataTag board) const = 0;
    [[nodiscard]] virtual std::vector<AssetRef> GetAllBoardInMenuAssetReference() const = 0;
    [[nodiscard]] virtual const BoardData& GetBoardOrDefault(DataTag board) const = 0;
    [[nodiscard]] virtual std::span<const BoardData> GetAllBoards() const = 0;
    [[nodiscard]] virtual std::string GetBoardOrDefaultName(DataTag board) const = 0;
    [[nodiscard]] virtual float GetSelectedBoardMultiplier() const = 0;
    // Returned by value, so changing the result does not change the player's level or flags; the
    // setters below do that.
    [[nodiscard]] virtual profile::BoardProfile GetSelectedBoardProfile() const = 0;
    [[nodiscard]] virtual profile::BoardProfile GetBoardProfile(DataTag board) const = 0;
    [[nodiscard]] virtual const BoardData& GetPlayerSelectedBoardData() const = 0;
    [[nodiscard]] virtual const BoardAssets& GetPlayerSelectedBoardAsset() const = 0;
    [[nodiscard]] virtual bool IsBoardFeatureEnabled() const = 0;
    [[nodiscard]] virtual bool IsSelected(DataTag board) const = 0;
    virtual void SetSelected(DataTag board) = 0;
    [[nodiscard]] virtual bool IsBoardUnlocked(DataTag board) const = 0;
    /// Unlocking raises an UnlockEvent, also for a board that was unlocked already.
    virtual void SetBoardUnlocked(DataTag board, bool isUnlocked) = 0;
    virtual void SetBoardWasSeen(DataTag board, bool wasSeen) = 0;
    [[nodiscard]] virtual bool AnyBoardUnlockedButNotSeen() const = 0;
    [[nodiscard]] virtual bool IsBoardUnlockedButNotSeen(DataTag board) const = 0;
    [[nodiscard]] virtual int GetCurrentBoardLevel(DataTag board) const = 0;
    [[nodiscard]] virtual int GetBoardMaxLevel(DataTag board) const = 0;
    // Counted up to the maximum level, not just to the next one. TokenRewardsProvider holds it
    // against the wallet: with 50 needed, a player with 49 tokens can still draw more for this
    // board, one with 50 cannot.
    [[nodiscard]] virtual int GetAmountOfTokensNeededToReachMaxLevel(DataTag board) const = 0;
    // The upgrade service comes in as an argument, so the forward declaration above is enough and
    // the board service keeps no reference to it.
    [[nodiscard]] virtual bool HasAnyBoardWithUpgrades(const IUpgradeService& upgradeService) const = 0;
    [[nodiscard]] virtual float EvaluateAudioCurve(BoardAudioAssets::CurveType type, float step) const = 0;
    /// The riding sound is the selected board's own.
    [[nodiscard]] virtual std::shared_ptr<AudioDataAsset> GetBoardAudio(BoardAudioAssets::Type type) const = 0;
    [[nodiscard]] virtual std::vector<DataTag> GetAllBoardsOfUnlockType(UnlockType unlockType) const = 0;
    [[nodiscard]] virtual UnlockType GetUnlockTypeForBoard(DataTag board) const = 0;
    [[nodiscard]] virtual std::string GetLocalizedUnlockedMessageForBoard(DataTag board) const = 0;
    /// The boards that this box can unlock, whether the player has them or not.
    [[nodiscard]] virtual std::vector<DataTag> GetAllUnlockedBoardsForMysteryBox(DataTag mysteryBox) const = 0;
};

// Holds plain references to the boards profile and the event bus, so both must outlive it. The
// configuration is shared and stays alive with the service.
class BoardService final : public IBoardService {
public:
    /// With debugging, configured boards that have no game data get a placeholder record.
    BoardService(std::shared_ptr<const BoardsConfig> config, const BoardCollection& collection,
                 profile::PlayerProfile& profile, IMetaEventBus& eventBus, bool boardFeatureEnabled,
                 bool enableDebugging);

    std::span<const BoardAssets> GetAllBoardAssets() const override { return _allBoardAssets; }
    const BoardAssets& GetBoardAsset(DataTag board) const override;
    std::vector<AssetRef> GetAllBoardInMenuAssetReference() const override { return Collect(&BoardAssets::References); }
    const BoardData& GetBoardOrDefault(DataTag board) const override;
    std::span<const BoardData> GetAllBoards() const override { return _allBoardData; }
    std::string GetBoardOrDefaultName(DataTag board) const override;
    float GetSelectedBoardMultiplier() const override;
    profile::BoardProfile GetSelectedBoardProfile() const override { return _boards.GetSelectedBoardProfile(); }
    profile::BoardProfile GetBoardProfile(DataTag board) const override { return _boards.GetBoardProfile(board); }
    // The profile may name a board that the game data does not have. The lookup then answers with
    // the default board, so the caller gets a record either way.
    const BoardData& GetPlayerSelectedBoardData() const override {
        return GetBoardOrDefault(_boards.GetSelectedBoard());
    }
    const BoardAssets& GetPlayerSelectedBoardAsset() const override {
        return GetBoardAsset(_boards.GetSelectedBoard());
    }
    bool IsBoardFeatureEnabled() const override { return _boardFeatureEnabled; }
    // Compares the stored tag, not the board that it resolves to. While an unknown tag is stored,
    // the selected board's data is the default one's, yet this is false for the default board's
    // tag.
    bool IsSelected(DataTag board) const override { return _boards.GetSelectedBoard() == board; }
    void SetSelected(DataTag board) override { _boards.SetSelectedBoard(board); }
    bool IsBoardUnlocked(DataTag board) const override { return _boards.IsBoardUnlocked(board); }
    void SetBoardUnlocked(DataTag board, bool isUnlocked) override;
    void SetBoardWasSeen(DataTag board, bool wasSeen) override { _boards.SetBoardWasSeen(board, wasSeen); }
    bool AnyBoardUnlockedButNotSeen() const override { return _boards.AnyBoardUnlockedButWasNotSeen(); }
    // Both halves are needed: a locked board is usually unseen as well, and must not be announced
    // as new.
    bool IsBoardUnlockedButNotSeen(DataTag board) const override {
        return IsBoardUnlocked(board) && !_boards.WasBoardSeen(board);
    }
    int GetCurrentBoardLevel(DataTag board) const override { return GetBoardProfile(board).Level; }
    int GetBoardMaxLevel(DataTag board) const override;
    int GetAmountOfTokensNeededToReachMaxLevel(DataTag board) const override;
    bool HasAnyBoardWithUpgrades(const IUpgradeService& upgradeService) const override;
    float EvaluateAudioCurve(BoardAudioAssets::CurveType type, float step) const override;
    std::shared_ptr<AudioDataAsset> GetBoardAudio(BoardAudioAssets::Type type) const override;
    std::vector<DataTag> GetAllBoardsOfUnlockType(UnlockType unlockType) const override;
    UnlockType GetUnlockTypeForBoard(DataTag board) const override;
    std::string GetLocalizedUnlockedMessageForBoard(DataTag board) const override;
    // Boards that the player has already are still in the result, so a caller that wants a new one
    // filters it by IsBoardUnlocked, as BoardRewardProvider does.
    std::vector<DataTag> GetAllUnlockedBoardsForMysteryBox(DataTag mysteryBox) const override;

    // Not part of IBoardService, so code that holds just the interface cannot ask for the icons in
    // this way.
    [[nodiscard]] std::vector<AssetRef> GetAllBoardIconSpriteReference() const { return Collect(&BoardAssets::Icon); }
    [[nodiscard]] std::vector<AssetRef> GetAllBoardSelectIconSpriteReference() const {
        return Collect(&BoardAssets::SelectionIcon);
    }

private:
    // Takes a pointer to a member, so one helper serves the menu references, the icons and the
    // selection icons. Another AssetRef field of BoardAssets needs no new helper.
    [[nodiscard]] std::vector<AssetRef> Collect(AssetRef BoardAssets::* field) const;

    std::shared_ptr<const BoardsConfig> _config;
    profile::PlayerBoardsProfile& _boards;
    IMetaEventBus& _eventBus;
    bool _boardFeatureEnabled;
    // GetAllBoards hands out views of this vector. Growing or replacing it would leave the views
    // already handed out dangling.
    std::vector<BoardData> _allBoardData;     ///< The default board first.
    std::vector<BoardAssets> _allBoardAssets; ///< In step with the data.
};

} // namespace kestrel::economy
