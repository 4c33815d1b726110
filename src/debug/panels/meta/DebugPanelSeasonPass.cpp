/*
 * Shows the current season, if there is one, and an editable start date for each season in the
 * game data. Points go through the season pass service, while start dates are written into the
 * loaded collection. Both handlers fetch their target again when an edit ends, rather than keep
 * what BuildPanel read.
 */
#include "debug/panels/meta/DebugPanelSeasonPass.h"

namespace kestrel::debug {

void DebugPanelSeasonPass::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("SEASON PASS");
    if (const std::optional<economy::SeasonPassModel> model = _seasonPassService->TryGetModel()) {
        content->Field("Current Season", model->Title);
        content->InputFieldTyped<int>("Points", model->AccumulatedPoints, UpdateCollectedSeasonPoints());
    }
    content->Header("Scheduled Seasons");
    const std::shared_ptr<gamedata::Collection> collection = _gamedataService->Collection();
    for (std::size_t index = 0; index < collection->SeasonPassGameData.Seasons.size(); ++index) {
        const gamedata::SeasonGameData& season = collection->SeasonPassGameData.Seasons[index];
        const std::shared_ptr<IDebugMenuBuilder> group = content->Group();
        group->Field("Localization Key", season.LocalizationKey);
        // The season is found by its index again at each edit, in the game data loaded then.
        group->InputField("StartDate", season.StartDate, [&](IDebugInputField<>& field) {
            field.OnEndEdit().Bind([gamedata = _gamedataService, index](const std::string& text) {
                gamedata::NullableArray<gamedata::SeasonGameData>& seasons =
                    gamedata->Collection()->SeasonPassGameData.Seasons;
                // Game data loaded since may hold fewer seasons: with 3 left, an edit for index 3
                // is dropped.
                if (index < seasons.size()) {
                    seasons[index].StartDate = gamedata::NullableText(text);
                }
            });
        });
    }
}

IDebugMenuBuilder::With<IDebugInputField<int>> DebugPanelSeasonPass::UpdateCollectedSeasonPoints() {
    return [service = _seasonPassService](IDebugInputField<int>& field) {
        field.OnEndEdit().Bind([service](int points) {
            // A fresh model, so that new points do not bring back other values from the time of
            // building. It is the handler's own object, so the change has to be handed back
            // through Update.
            std::optional<economy::SeasonPassModel> model = service->TryGetModel();
            if (!model) {
                return;
            }
            model->AccumulatedPoints = points;
            service->Update(*model);
        });
    };
}

} // namespace kestrel::debug
