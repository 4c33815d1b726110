/*
 * Sets up a run on a bare track, where tests place pickups themselves and nothing else gets in the
 * way. The profile is written first, then the track's content is replaced while the game starts,
 * and only then does the run begin. From there on Watch gathers perk and score events each frame,
 * and a subscription counts the sounds. The waiting helpers throw when what they wait for does not
 * come, so a test cannot go on from a wrong state.
 */
#include "OpenTrack.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FrameLoop.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/RunEvents.h"
#include "run/perks/PerkEvents.h"
#include "run/track/generator/GeneratorHelper.h"

namespace kestrel {
namespace {

// Replaces the content so that the track is made of one empty chunk, repeated. With walls, each 90
// metre chunk has a full blocker at 80 metres. Doubled braces are how fmt writes a single one.
void ClearTheTrack(bool walls) {
    ContentFiles& files = PerGame<Assets>().Files;
    files.Add(
        "Open.template.json",
        fmt::format(R"({{"extends": "track/parts/Chunk", "with": {{"length": 90}},
        "children": [{{"name": "Layout", "children": [{}]}}]}})",
                    walls ? R"({"extends": "track/parts/Object", "with": {"z": 80, "tag": "Level_Base_Blocker_Full"}})"
                          : ""));
    // The two starting stretches keep everything but the children of their layout.
    for (const char* stretch : {"Prelude", "Opening"}) {
        files.Add(
            fmt::format("track/chunks/{}.template.json", stretch),
            fmt::format(R"({{"extends": "track/chunks/{}", "children": [{{"name": "Layout", "children": null}}]}})",
                        stretch));
    }
    // Sets of the weighted type get the open chunk as their only choice; other types stay as they
    // are. The length of 90 has to match that of the template above.
    for (const std::string& name : files.Names("track/sets/")) {
        if (files.Document(name)["type"].AsString() == "SchedulerChunksetWeightedConfig") {
            files.Add(name, R"({"type": "SchedulerChunksetWeightedConfig", "chunks": [{"desc": {"Reference": "Open",
                "Name": "Open", "Length": 90, "Environment": 1, "Segments": [{"Flags": 1, "Begin": 0, "End": 3}]}}]})");
        }
    }
}

} // namespace

drive::DriverOptions OpenTrack::OptionsFor(const SaveFolder& saves, const OpenTrackSetup& setup) {
    // WithProfile writes the save and hands the same folder back, so the profile is there before
    // the options are made.
    drive::DriverOptions options = Options(WithProfile(saves, setup));
    options.Render = setup.Drawn;
    return options;
}

OpenTrack::OpenTrack(const OpenTrackSetup& setup, const std::function<void()>& prepare)
    : Play(OptionsFor(*this, setup), [&](startup::Game&) {
          // Clears first, so that prepare can still change the cleared content.
          ClearTheTrack(setup.Walls);
          if (prepare) {
              prepare();
          }
      }) {
    // The run is reached at the usual frame length, and the test's own rate applies from here on.
    // Sounds and events from before this point are not counted.
    StartRun();
    FrameSeconds = 1.0 / setup.FramesPerSecond;
    _watching.push_back(PerGame<FrameLoop>().On(FramePhase::LateUpdate, [this] { Watch(); }));
    _watching.push_back(
        PerGame<AudioEngine>().Started.Subscribe([this](const auto& sound) { ++SoundsStarted[sound.Sound]; }));
    SecondsUntil([this] { return Held<run::PerksInitialized>(); });
}

const SaveFolder& OpenTrack::WithProfile(const SaveFolder& saves, const OpenTrackSetup& setup) {
    const auto equip = [&](profile::Profile& profile) {
        profile.Level = 30; // Far from the next level, whose screen would hold up a return home.
        profile.Character = setup.Rider;
        // Replaces the whole list, so the chosen rider is the only one in the profile; the same
        // goes for the board.
        profile.RiderProfiles->assign({profile::RiderProfile{setup.Rider, setup.RiderLevel, true, true}});
        profile.SelectedBoard = setup.Board;
        profile.BoardProfiles->assign({profile::BoardProfile{setup.Board, 1, true, true}});
    };
    setup.AllDistricts ? saves.WriteTraveller(equip) : saves.WriteVeteran(equip);
    return saves;
}

// Called once a frame, so an event that stayed for two frames would be counted twice.
void OpenTrack::Watch() {
    for (const auto shown : Shared().Events.All<run::ShowPerkTriggerOnUIEvent>()) {
        ++PerksShownActing[shown.PerkDataTag];
    }
    for (const auto bonus : Shared().Events.All<run::ScoreEvent>()) {
        ScoreFromPerks += bonus.Score;
    }
}

// Lanes are three metres apart with the middle one at 0, so lane -1 lies at x = -3. With the rider
// at 120, four metres ahead is 124. Throws if the active chunk has no spawner or the pickup cannot
// be made.
void OpenTrack::Place(DataTag pickup, float metresAhead, int lane) {
    const Vec3 place(3 * lane, 0, Rider().value().Z + metresAhead);
    (void)run::GeneratorHelper(World()).TryGetSpawnerForActiveChunk().value().TryGetPooledEntity(pickup, place).value();
}

void OpenTrack::Collect(DataTag pickup, int lane) {
    // A stomp point has to be hit from above, so the rider jumps, is given a quarter of a second
    // to rise, and comes down once it is in place.
    if (pickup == DataTags::Themed::Stomp_StompPoint_Coins) {
        Key("Up");
        Seconds(0.25f);
        Place(pickup, 4, lane);
        Key("Down");
    } else {
        Place(pickup, 4, lane);
    }
    Seconds(0.3f);
}

void OpenTrack::Ride() {
    // Collects charges until the board is full, ten at most, and none if it is full already. If it
    // still will not start, the wait below throws after one second.
    for (int charges = 0; charges < 10 && Held<run::BoardChargeComponent>()->State != run::ChargeState::Full;
         ++charges) {
        Collect(DataTags::Themed::PickupBoardCharge);
    }
    Key("Space");
    SecondsUntil([this] { return Rider().value().Riding; }, 1);
}

// The limit is turned into frames, so one second at 30 frames a second is 30 tries. Returns the
// game time that passed, or throws with the state of the game and the rider.
float OpenTrack::SecondsUntil(const std::function<bool()>& done, float limit) {
    const float start = Shared().Time.Total;
    if (!Until(done, RoundToInt(limit / FrameSeconds))) {
        throw Exception(fmt::format("Waited in vain: {} {}", ToJson(Status()).Text(), ToJson(Rider()).Text()));
    }
    return Shared().Time.Total - start;
}

} // namespace kestrel
