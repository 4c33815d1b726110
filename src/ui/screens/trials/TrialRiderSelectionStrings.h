#pragma once

#include <string_view>

/// The string keys of the trial rider selection.
namespace kestrel::ui::TrialRiderSelectionStrings {

/// Filled with the number of tries that the shown rider has left.
constexpr std::string_view TriesLeft = "trials.screen_rider_select.tries_left";
constexpr std::string_view OfflineHeader = "trials.screen_rider_select.offline_header";
constexpr std::string_view OfflineBody = "trials.screen_rider_select.offline_body";
/// Where the advert for one more try is asked for.
constexpr std::string_view AdScreenName = "screen_trial_select_rider";
constexpr std::string_view PreviewFailure = "Something went wrong when trying to display a rider for Trials";

} // namespace kestrel::ui::TrialRiderSelectionStrings
