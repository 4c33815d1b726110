#pragma once

#include "engine/canvas/layout/LayoutGroups.h"
#include "gamedata/DataTag.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/riders/CharacterPortraitElement.h"

#include <map>

namespace kestrel::economy {
class IBoardService;
class IRiderService;
class IUpgradeService;
} // namespace kestrel::economy
namespace kestrel::run {
struct SharedData;
}

namespace kestrel::ui {

class IUISpritesProvider;

/// The grid of every rider, opened by the riders tab. A rider that can be had opens its details when tapped; on
/// every showing the grid scrolls so that the chosen rider's row stands at the top.
class ScreenRiderSelection final : public UIScreenOf<ScreenRiderSelection>, public IWithRefreshOnLayoutChange {
public:
    using Dependencies = Needs<const IUISpritesProvider&, run::SharedData&, economy::IUpgradeService&,
                               economy::IRiderService&, economy::IBoardService&>;
    ScreenRiderSelection(const IUISpritesProvider& sprites, run::SharedData& shared,
                         economy::IUpgradeService& upgradeService, economy::IRiderService& riderService,
                         economy::IBoardService& boardService)
        : _sprites(sprites),
          _shared(shared),
          _upgradeService(upgradeService),
          _riderService(riderService),
          _boardService(boardService) {}
    /// The pattern in a template, which is only copied.
    ScreenRiderSelection() = default;

    void Awake() override;
    void OnEnable() override;
    void OnLayoutRefresh() override { UpdatePortraits(); }

    void OnRider(DataTag rider);
    [[nodiscard]] bool ShowBreadcrumbForRider(DataTag rider) const;
    /// The cell of a rider, or null.
    [[nodiscard]] Ref<CharacterPortraitElement> PortraitOf(DataTag rider) const;

    KESTREL_FIELDS_AFTER(UIScreen, _portait, _contentRoot, _scrollViewRect, _availableRidersRoot, _gridLayoutGroup)

private:
    void SpawnPortraits();
    void LoadAndDisplayPortraits();
    void UpdatePortraits();
    Task<> SetScrollPositionForSelectedRider();
    [[nodiscard]] bool TryBuildInfo(DataTag rider, CharacterPortraitElement::CharacterPortraitInfo& info);

    Ref<CharacterPortraitElement> _portait;
    Ref<UIRect> _contentRoot;
    Ref<UIRect> _scrollViewRect;
    Ref<UIRect> _availableRidersRoot;
    Ref<GridLayout> _gridLayoutGroup;

    ServiceRef<const IUISpritesProvider> _sprites;
    ServiceRef<run::SharedData> _shared;
    ServiceRef<economy::IUpgradeService> _upgradeService;
    ServiceRef<economy::IRiderService> _riderService;
    ServiceRef<economy::IBoardService> _boardService;
    std::map<DataTag, Ref<CharacterPortraitElement>> _portraits;
};

/// How far down a grid's content moves for the row of the cell at `index` to stand at the top of the view, without
/// passing either end: 0 for a grid shorter than its view.
[[nodiscard]] float ScrollForCell(int index, int columns, float rowPitch, float contentHeight, float viewHeight);

} // namespace kestrel::ui
