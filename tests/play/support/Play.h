#pragma once

#include "drive/Driver.h"
#include "profile/PlayerProfile.h"
#include "run/flow/GameSystems.h"
#include "run/player/MovementComponents.h"
#include "support/TestFolders.h"

namespace kestrel {

/// A player's data folder, which outlives the games that are played on it.
class SaveFolder : public TempFolder {
public:
    /// A player who has answered the consent questions and finished the tutorial.
    void WriteVeteran(const std::function<void(profile::Profile&)>& change = {}) const;
    /// A veteran who has unlocked every district.
    void WriteTraveller(const std::function<void(profile::Profile&)>& change = {}) const;
    void WriteConsent() const;
    [[nodiscard]] profile::Profile ReadProfile() const;
    /// The analytics events that the stand-in server has accepted, in order.
    [[nodiscard]] std::vector<Json> ReceivedEvents() const;
};

/// The whole game for one test: offline, with a fixed seed and clock, unless the options are changed.
/// The steps throw when the game does not follow.
class Play : public drive::Driver {
public:
    [[nodiscard]] static drive::DriverOptions Options(const SaveFolder& saves, int seed = 1);
    /// With the stand-in services.
    [[nodiscard]] static drive::DriverOptions Online(const SaveFolder& saves);

    /// `prepare` may lay fixtures over the content: `PerGame<Assets>().Files.Add(...)`.
    explicit Play(const drive::DriverOptions& options, const std::function<void(startup::Game&)>& prepare = {});
    explicit Play(const SaveFolder& saves, const std::function<void(startup::Game&)>& prepare = {})
        : Play(Options(saves), prepare) {}
    ~Play();

    void Reach(std::string_view stateOrScreen, int maxFrames = 1200);
    /// Waits for the visible, enabled control of that name, and taps it.
    void Press(std::string_view control, int maxFrames = 600);
    /// Until home takes the tap to play.
    void ReachHome();
    /// From wherever home is coming up, into the state `Run`.
    void StartRun();
    /// Lets a minute go by, in which the analytics events are uploaded.
    void AwaitUpload() { Step(RoundToInt(65 / FrameSeconds)); }

    [[nodiscard]] std::optional<VisibleElement> Find(std::string_view name) const;
    /// Empty for a label that is not shown.
    [[nodiscard]] std::string Text(std::string_view label) const;
    [[nodiscard]] bool ShowsText(std::string_view text) const;
    /// Whether the control is shown and can be pressed.
    [[nodiscard]] bool Offers(std::string_view control) const;
    /// The rider's component, or null.
    template <class T>
    [[nodiscard]] T* Held() const {
        return World().Find<T>(World().FirstEntityWithComponent<run::Player>());
    }
    [[nodiscard]] EcsWorld& World() const { return Systems().Worlds.Default(); }
    [[nodiscard]] run::SharedData& Shared() const { return *Systems().Shared; }
    /// The error and exception lines since the first frame, less those that every offline start logs.
    [[nodiscard]] std::vector<std::string> Errors() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _errors;
    std::uint64_t _logHook;
};

} // namespace kestrel
