#include "run/timeline/TimelineConfig.h"

#include "engine/timeline/Tracks.h"
#include "gamedata/DataTags.h"
#include "run/timeline/TimelineSystemEventProducer.h"

namespace kestrel::run {
namespace {

/// A signal as the rules below name it, with what matters of its argument.
std::string Describe(const TimelineSignal& signal) {
    if (signal.Call == "ChangeState") {
        const auto wrapper = FromJson<std::shared_ptr<GameStateWrapper>>(signal.Arg, ContentDialect);
        return fmt::format("ChangeState({})", wrapper ? EnumName(wrapper->State) : "");
    }
    if (signal.Call == "ScreenLayout") {
        const auto wrapper = FromJson<std::shared_ptr<UIScreenWrapper>>(signal.Arg, ContentDialect);
        if (wrapper && wrapper->ScreenTag == DataTags::Screens::Revive && !wrapper->Activate) {
            return "ScreenLayout(hide Revive)";
        }
    }
    return signal.Call;
}

/// A signal, and the time of the timeline's own at which it is sent.
struct SentSignal {
    double Time = 0;
    std::string Name;

    bool operator==(std::string_view name) const { return Name == name; }
};

/// The signals of the timeline, first sent first.
std::vector<SentSignal> SignalsInOrder(const Timeline& timeline, const SceneObject& receiver) {
    std::multimap<double, std::string> byTime;
    for (const SignalTrack* track : timeline.TracksOf<SignalTrack>()) {
        for (const TimelineSignal& signal : track->Signals) {
            if (!receiver.Answers(signal.Call)) {
                throw ContentException(fmt::format("the events template does not answer to {}", signal.Call));
            }
            byTime.emplace(signal.Time, Describe(signal));
        }
    }
    std::vector<SentSignal> signals;
    for (const auto& [time, name] : byTime) {
        signals.push_back({time, name});
    }
    return signals;
}

/// The longest that the game waits for a signal that it goes on by, of the timeline's own time: a run that starts or
/// ends, or a revive, is never held past what a player would wait for.
constexpr double LongestWait = 10;

struct SignalRule {
    DataTag Timeline;
    std::vector<std::string> Needed; ///< In this order.
    std::string Forbidden;
    bool NeedsRealTime = false;
};

std::vector<SignalRule> Rules() {
    namespace Tags = DataTags::Timelines;
    // Nothing unpauses the game after a prompt, and ReviveToRun is destroyed as soon as it has revived.
    return {
        {Tags::StartRun, {"ChangeState(Run)"}, "Pause"},
        {Tags::StartRunTrials, {"ChangeState(Run)"}, "Pause"},
        {Tags::EndRun, {"ChangeState(RunOver)"}, "Pause"},
        {Tags::EndRunWater, {"ChangeState(RunOver)"}, "Pause"},
        {Tags::RunTerminated, {"ChangeState(RunOver)"}, "Pause"},
        {Tags::ReviveToEndRun, {"ChangeState(RunOver)"}, "Pause"},
        // The trial over screen counts the try as credited, and credits come as the run-over state begins.
        {Tags::TrialEnd, {"ChangeState(RunOver)", "ShowTrialEndScreen"}, "Pause"},
        {Tags::RevivePrompt, {}, "Pause"},
        {Tags::ReviveWaterPrompt, {}, "Pause"},
        {Tags::ReviveToRun, {"ScreenLayout(hide Revive)", "OnRevived"}, "Pause"},
        {Tags::ReviveToRunForAds, {"OnRevived", "Pause"}, "", true},
    };
}

void CheckRule(const SignalRule& rule, const TimelineConfig::ThemedTimeline& entry, const SceneObject& receiver) {
    const std::vector<SentSignal> signals = SignalsInOrder(*entry.Timeline, receiver);
    auto position = signals.begin();
    for (const std::string& needed : rule.Needed) {
        if ((position = std::find(position, signals.end(), needed)) == signals.end()) {
            throw ContentException(fmt::format("it must send {}", fmt::join(rule.Needed, ", then ")));
        }
        if (position->Time > LongestWait) {
            throw ContentException(fmt::format("it sends {} only at {} s, and the game waits for it at most {} s",
                                               needed, position->Time, LongestWait));
        }
    }
    if (std::ranges::find(signals, rule.Forbidden, &SentSignal::Name) != signals.end()) {
        throw ContentException(fmt::format("it must not send {}", rule.Forbidden));
    }
    if (std::find(position, signals.end(), "PositionPlayerGuardEvent") != signals.end() && !rule.Needed.empty()) {
        throw ContentException(fmt::format("it must send PositionPlayerGuardEvent before {}", rule.Needed.back()));
    }
    if (entry.DirectorUpdateMode == DirectorUpdateMode::Manual ||
        (rule.NeedsRealTime && entry.DirectorUpdateMode == DirectorUpdateMode::GameTime)) {
        throw ContentException(fmt::format("it would stand still on the clock {}", entry.DirectorUpdateMode));
    }
}

} // namespace

const TimelineConfig::ThemedTimeline* TimelineConfig::GetThemedTimeline(DataTag tag) const {
    const auto found = std::ranges::find(Timelines, tag, &ThemedTimeline::Tag);
    return found != Timelines.end() ? &*found : nullptr;
}

std::shared_ptr<Timeline> TimelineConfig::GetTimeline(DataTag tag) const {
    const ThemedTimeline* entry = GetThemedTimeline(tag);
    return entry ? entry->Timeline : nullptr;
}

void TimelineConfig::Check() const {
    const Ref<SignalReceiver> receiver =
        EventsTemplate ? EventsTemplate->GetComponentInChildren<SignalReceiver>() : nullptr;
    if (!receiver || !receiver->Object().GetComponent<TimelineSystemEventProducer>()) {
        throw ContentException("the events template needs a SignalReceiver beside a TimelineSystemEventProducer");
    }
    for (const SignalRule& rule : Rules()) {
        JsonReader({}, fmt::format("the timeline {}", DataTags::NameOf(rule.Timeline))).Locating([&] {
            if (!GetTimeline(rule.Timeline)) {
                throw ContentException("it is missing");
            }
            CheckRule(rule, *GetThemedTimeline(rule.Timeline), receiver->Object());
        });
    }
}

} // namespace kestrel::run
