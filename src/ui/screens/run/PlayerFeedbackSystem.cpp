/*
 * Times how long a board has been fully charged and raises a prompt flag in its feedback
 * component, until the player has activated boards often enough in this run and the profile
 * together.
 */
#include "ui/screens/run/PlayerFeedbackSystem.h"

#include "economy/boards/BoardsConfig.h"
#include "profile/PlayerProfile.h"
#include "run/boards/BoardComponents.h"
#include "run/player/PlayerComponents.h"

namespace kestrel::run {

void PlayerFeedbackSystem::Run(EcsSystems&) {
    const int activations =
        SaturatingSum(_shared->Run.BoardActivatedTimes, _shared->Profile->ProgressionProfile().BoardActivatedTimes());
    if (activations >= _boardConfig->ActivationPromptTimes) {
        return;
    }
    for (const Entity player : World().Filter<BoardChargeComponent, BoardFeedbackComponent>()) {
        auto& feedback = World().Get<BoardFeedbackComponent>(player);
        if (World().Get<BoardChargeComponent>(player).State != ChargeState::Full) {
            // Leaving the full state clears the timer and the flag, so the next charge starts
            // over.
            feedback = {};
            continue;
        }
        feedback.TimeSinceCharged += _shared->Time.Delta;
        const bool first = feedback.LastTimeShown == 0;
        const float wait = first ? _boardConfig->PromptAfterSeconds : _boardConfig->LoopPromptAfterSeconds;
        // With waits of 5 s and then 10 s, prompts come at about 5, 15 and 25 s. A last time of 0
        // means none shown yet, so the first wait must be above 0.
        if (feedback.TimeSinceCharged - feedback.LastTimeShown >= wait) {
            feedback.ShowPrompt = true;
            feedback.LastTimeShown = first ? wait : feedback.TimeSinceCharged;
        }
    }
}

} // namespace kestrel::run
