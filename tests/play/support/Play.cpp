/*
 * Prepares the data folders that tests play on, and drives a whole game through its screens by
 * name. The folder writers build on one another, from consent to veteran to traveller. The steps
 * wait frame by frame on a condition and throw with the game's status when it does not come true
 * in time, while a log hook gathers the errors that a test checks at the end. `StartRun` goes
 * through `ReachHome`, so a run begins only once the wipe is hidden.
 */
#include "play/support/Play.h"

#include "core/container/DiContainer.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "gamedata/DataTags.h"
#include "ui/library/UITransition.h"

namespace kestrel {

void SaveFolder::WriteConsent() const {
    WriteFile(Path() / "Vorn.Consent.ConsentDataKey",
              R"({"age":20,"registrationDate":"2024-01-01T00:00:00Z","gdprConsent":true})");
}

void SaveFolder::WriteVeteran(const std::function<void(profile::Profile&)>& change) const {
    profile::Profile veteran = profile::Profile::Empty();
    veteran.Runs = 1;
    veteran.TutorialStep = 3;
    veteran.RiderProfiles->push_back(profile::RiderProfile{profile::ProfileDefaults::Rider, 1, true, true});
    // The change comes after the defaults, so it can override any of them, and before the profile
    // is written.
    if (change) {
        change(veteran);
    }
    WriteFile(Path() / "profile", veteran.ToText());
    WriteConsent();
}

void SaveFolder::WriteTraveller(const std::function<void(profile::Profile&)>& change) const {
    // The districts go in through the veteran's own change, ahead of the caller's, which can
    // therefore still remove or lock one.
    WriteVeteran([&](profile::Profile& traveller) {
        using namespace DataTags::Districts;
        traveller.DistrictProfiles.emplace();
        for (const DataTag district : {Brooklyn, Commercial, Harbor, Park}) {
            traveller.DistrictProfiles->push_back(profile::DistrictProfile{district, true, true});
        }
        if (change) {
            change(traveller);
        }
    });
}

profile::Profile SaveFolder::ReadProfile() const {
    return profile::Profile::FromText(ReadFile(Path() / "profile"));
}

std::vector<Json> SaveFolder::ReceivedEvents() const {
    std::vector<Json> events;
    for (const std::string& line : Strings::Split(ReadFile(Path() / "services/analytics.log"), '\n')) {
        // Splitting after a final newline leaves an empty piece, which is not JSON.
        if (!line.empty()) {
            events.push_back(Json::Parse(line));
        }
    }
    return events;
}

drive::DriverOptions Play::Options(const SaveFolder& saves, int seed) {
    drive::DriverOptions options;
    options.DataFolder = saves.Path();
    options.Services = "none";
    options.Seed = seed;
    options.Clock = DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    return options;
}

drive::DriverOptions Play::Online(const SaveFolder& saves) {
    drive::DriverOptions options = Options(saves);
    options.Services = "builtin";
    return options;
}

Play::Play(const drive::DriverOptions& options, const std::function<void(startup::Game&)>& prepare)
    : Driver(options, prepare),
      _logHook(PerGame<EngineLog>().AddHook(
          [this, offline = options.Services == "none"](LogType type, std::string_view tag, std::string_view text) {
              if (type >= LogType::Error && !(offline && drive::IsExpectedWithoutServices(tag, text))) {
                  // The lock lets a line be logged on one thread while a test reads the list on
                  // another.
                  const std::lock_guard lock(_mutex);
                  _errors.emplace_back(text);
              }
          })) {}

Play::~Play() {
    // The hook holds `this`, so it must go before the list and the mutex are destroyed.
    PerGame<EngineLog>().RemoveHook(_logHook);
}

std::vector<std::string> Play::Errors() const {
    const std::lock_guard lock(_mutex);
    return _errors;
}

void Play::Reach(std::string_view stateOrScreen, int maxFrames) {
    if (!Until(stateOrScreen, maxFrames)) {
        throw Exception(fmt::format("{} was not reached: {}", stateOrScreen, ToJson(Status()).Text()));
    }
}

std::optional<VisibleElement> Play::Find(std::string_view name) const {
    const std::vector<VisibleElement> elements = Elements();
    // Searched from the back, so of several elements with one name the last in the list is taken.
    const auto front = std::ranges::find(elements.rbegin(), elements.rend(), name, &VisibleElement::Name);
    return front == elements.rend() ? std::nullopt : std::optional(*front);
}

std::string Play::Text(std::string_view label) const {
    const std::optional<VisibleElement> element = Find(label);
    return element ? element->Text : "";
}

bool Play::ShowsText(std::string_view text) const {
    return std::ranges::any_of(Elements(), [&](const VisibleElement& element) { return element.Text == text; });
}

bool Play::Offers(std::string_view control) const {
    const std::optional<VisibleElement> element = Find(control);
    return element && element->Enabled;
}

void Play::Press(std::string_view control, int maxFrames) {
    // A control that is still sliding in would be missed.
    std::optional<Vec2> place;
    // Holds once the control's centre has moved less than one unit between two checks: from 300 to
    // 280 it waits on, from 280.4 to 280 it presses. The first check can never pass, and a control
    // that vanishes or is disabled starts the comparison afresh.
    const auto settled = [&] {
        const std::optional<VisibleElement> element = Find(control);
        const auto now = element && element->Enabled ? std::optional((element->Bounds.Min + element->Bounds.Max) / 2.0f)
                                                     : std::nullopt;
        const auto before = std::exchange(place, now);
        return before && now && glm::distance(*before, *now) < 1;
    };
    if (!Until(settled, maxFrames)) {
        throw Exception(fmt::format("There is no {} to press: {}", control, ToJson(Status()).Text()));
    }
    // `place` holds the centre from the last check, the one that passed.
    Tap(*place);
}

void Play::ReachHome() {
    Reach("ScreenMain");
    // Its state, not its screen: without a screen to show the wipe still takes its turn.
    const ui::UITransition& wipe = Game().Entry().Container().Get<ui::UITransition>();
    if (!Until([&] { return wipe.State() == ui::UITransition::TransitionState::Hidden; }, 600)) {
        throw Exception("The wipe never cleared");
    }
}

void Play::StartRun() {
    ReachHome();
    // A new best or a new level opens a ladder over home, which the player closes to play.
    for (int closes = 0; closes < 4 && (Shows("ScreenScoreLadder") || Shows("ScreenPlayerLadder")); ++closes) {
        Press("close");
        // Gives the closed ladder 30 frames to go before the loop looks again.
        Step(30);
    }
    Key("Space");
    Reach("Run");
}

} // namespace kestrel
