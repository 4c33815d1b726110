/*
 * Drives a whole game frame by frame through the preview shown for a won district, and checks what
 * the player sees, what the profile stores and what stays behind. A test writes a save, starts a
 * Play on it, reaches home, and then shows the screen through the main menu's layout or, in the
 * last test, through the ladder's own button. The save has to be written before the Play is
 * constructed. The helpers look the screen up in the "ui" world and count objects, handles and
 * cameras, so that a count taken at home before a preview can be compared with one taken at home
 * after it.
 */
#include "engine/assets/Assets.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "play/support/Play.h"
#include "run/looks/GlobalShaderState.h"
#include "run/looks/GlobalShaderValues.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/screens/rewards/ScreenDistrictUnlockReward.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using ui::ScreenDistrictUnlockReward;
using Phase = ScreenDistrictUnlockReward::Phase;

constexpr DataTag Commercial = DataTags::Districts::Commercial;

/// A veteran who has just won Commercial, as a ladder's claim grants it: unlocked, never entered.
void WriteWinnerOfCommercial(const SaveFolder& saves) {
    // The arrow reaches through DistrictProfiles, so this relies on WriteVeteran having filled
    // that list before it calls the function. The entry's second value is its unlocked flag.
    saves.WriteVeteran([](profile::Profile& profile) {
        profile.DistrictProfiles->push_back(profile::DistrictProfile{Commercial, true});
    });
}

/// Shows the screen as the player ladder does; without a district, as a caller in error would.
void PresentWonDistrict(DataTag district) {
    // The context is made in either case, but for DataTag::None a null pointer is passed instead,
    // so the screen meets a missing context and not one that holds an empty tag.
    auto context = std::make_shared<ui::DistrictUnlockContext>();
    context->Value = district;
    // Nothing comes back from here about whether the screen opened, so callers wait with Until for
    // it to show.
    ui::UILayouts::Get(DataTags::Layouts::MainMenu)
        .Show(ScreenDistrictUnlockReward::Tag, district == DataTag::None ? nullptr : context);
}

// Returns null when no instance exists, which is how the tests tell that the screen has gone. The
// pointer is not owned, so ask again after frames in which the screen may have closed.
ScreenDistrictUnlockReward* FindScreen(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenDistrictUnlockReward>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenDistrictUnlockReward>>(screen).Screen.Get();
}

// Asks for both the Shown phase and the end of the wipe, because the wipe can still be up when the
// phase is reached. A missing screen counts as not previewing.
bool Previewing(Play& game) {
    const ScreenDistrictUnlockReward* screen = FindScreen(game);
    return screen && screen->CurrentPhase() == Phase::Shown && !game.Shows("ScreenTransition");
}

/// Opens each home track alike, so that the objects of home's track are the same before a preview and after it.
void OpenAlike(startup::Game&) {
    // The replaced opening chunk does nothing but extend the prelude. Without it, two visits to
    // home could hold different numbers of objects, and Census would differ with nothing left
    // behind.
    PerGame<Assets>().Files.Add("track/chunks/Opening.template.json", R"({"extends": "track/chunks/Prelude"})");
}

/// What a preview may leave behind: scene objects, open loads, and cameras that draw into a texture.
auto Census() {
    // A camera with a target texture belongs to a preview stage here, so this counts the stages
    // still alive.
    const auto studios = std::ranges::count_if(PerGame<RenderWorld>().Cameras(),
                                               [](const Camera* camera) { return camera->TargetTexture != nullptr; });
    // The order matters: tests read the camera count alone with std::get<2>. Comparing whole
    // tuples checks all three numbers at once.
    return std::tuple(PerGame<Scene>().ObjectCount(), PerGame<Assets>().OpenHandles(), studios);
}

// Follows one preview from home and back: baseline, stage and look while it is up, then the close,
// the stored profile and the district of the next run.
TEST(DistrictUnlock, AWonDistrictIsPreviewedInItsLookAndATapMakesItTheDistrictOfTheNextRun) {
    SaveFolder saves;
    WriteWinnerOfCommercial(saves);
    Play game(saves, OpenAlike);
    game.ReachHome();
    // Home gets thirty frames here and again before the second Census, so that both counts are
    // taken in the same settled state.
    game.Step(30);
    const auto before = Census();

    PresentWonDistrict(Commercial);
    ASSERT_TRUE(game.Until([&] { return Previewing(game); }, 300));
    // Good only until the screen closes. The assertion above makes the dereference valid, and
    // nothing after the press on close uses it.
    ScreenDistrictUnlockReward& screen = *FindScreen(game);
    EXPECT_EQ(game.Text("districtTitleText"), "Commercial");
    EXPECT_THAT(game.Text("districtDescText"), HasSubstr("Commercial"));
    EXPECT_FALSE(game.Shows("ScreenMain"));

    // The stage stands far from the world, on its own layer, and draws in the district's own look.
    const Ref<ui::DistrictPreviewStage> stage = screen.Stage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->Object().Position(), Vec3(0, 0, -2000));
    EXPECT_EQ(stage->Object().Layer(), Layers::DistrictPreview);
    ASSERT_THAT(stage->Cameras, testing::Not(IsEmpty()));
    EXPECT_TRUE(stage->Cameras[0]->DrawsWithLook());
    EXPECT_EQ(stage->Cameras[0]->TargetTexture->Width(), ScreenDistrictUnlockReward::PreviewPixels);
    // A reference and not a copy, so the check after the close reads the state as it is by then.
    const run::GlobalShaderState& looks = EcsSingleton<run::GlobalShaderState>(game.World()).Get();
    EXPECT_EQ(looks.District, Commercial);
    // An empty argument resolves the district's own values. After the close the same call is made
    // with the menu's tag, and these two results tell the preview's look from home's.
    const run::SharedShaderValues own = looks.ResolveValues({});
    EXPECT_EQ(PerGame<ShaderGlobals>().GetColor("_SkyColor"), own->SkyColor);
    EXPECT_EQ(stage->Lights[0]->Color, own->LightColor);

    game.Press("close");
    game.ReachHome();
    EXPECT_TRUE(game.Shows("ScreenMain"));
    EXPECT_EQ(FindScreen(game), nullptr);
    game.Step(30);
    EXPECT_EQ(Census(), before);
    // Home, with the next run prepared anew, takes the menu's look of the district again.
    EXPECT_EQ(looks.Blend.Fixed.Src, looks.ResolveValues(DataTags::Themed::ShaderValues_Menu));
    profile::PlayerDistrictProfile& districts = game.Shared().Profile->DistrictProfile();
    EXPECT_EQ(districts.District(), Commercial);
    EXPECT_EQ(districts.Scheduler(), DataTags::Schedulers::MasterThemeSwitch);
    EXPECT_TRUE(districts.IsDistrictUnlocked(Commercial));
    // Reads the save from disk, unlike the checks above, which look at the profile in memory.
    // Storing may come some frames later, hence the wait.
    EXPECT_TRUE(game.Until([&] { return saves.ReadProfile().District == Commercial; }, 300)) << "never stored";

    game.StartRun();
    // The rider may not exist in the first frames of a run, and its district may still be empty,
    // so both are awaited before the name is compared.
    ASSERT_TRUE(game.Until([&] { return game.Rider() && !game.Rider()->District.empty(); }, 300));
    EXPECT_EQ(game.Rider()->District, "Commercial");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Each case opens a preview that must fail twice in one game. The first failure sets the baseline,
// and the second must add nothing to it.
TEST(DistrictUnlock, APreviewThatCannotBeShownIsLoggedAndLeavesNothingButHome) {
    const struct {
        std::string_view what;
        DataTag district;
        std::string fixture; ///< Laid over the preview of Harbor.
    } cases[] = {
        {"a district that is not in the set", DataTags::Districts::Sewer, ""},
        {"no district at all", DataTag::None, ""},
        {"a preview without its stage", DataTags::Districts::Harbor,
         R"({"children": [{"name": "Pier", "extends": "track/scenery/Harbor/Berth"}]})"},
        {"a preview that does not load", DataTags::Districts::Harbor, R"({"children": [{"extends": "nowhere"}]})"},
    };
    for (const auto& [what, district, fixture] : cases) {
        SCOPED_TRACE(what);
        SaveFolder saves;
        saves.WriteTraveller();
        Play game(saves, [fixture](startup::Game&) {
            // The first two cases have no fixture and keep the packaged preview, since there it is
            // the district itself that is at fault.
            if (!fixture.empty()) {
                PerGame<Assets>().Files.Add("track/districts/HarborPreview.template.json", fixture);
            }
        });
        game.ReachHome();
        game.Step(30);
        // The whole profile as text, so that a change to any field it writes out shows up in the
        // comparison below.
        const std::string stored = game.Shared().Profile->AsProfile().ToText();
        const auto fail = [&] {
            PresentWonDistrict(district);
            // Waits until the screen has really opened. Otherwise the checks for its absence could
            // pass before it ever appeared. A failed ASSERT_TRUE leaves this lambda and not the
            // test.
            ASSERT_TRUE(game.Until([&] { return game.Shows("ScreenDistrictUnlockReward"); }, 60));
            game.ReachHome();
            game.Step(30);
            EXPECT_EQ(FindScreen(game), nullptr);
            EXPECT_TRUE(game.Shows("ScreenMain"));
        };
        fail();
        // The first wipe stays loaded; all else of the preview goes each time.
        const auto after = Census();
        fail();
        EXPECT_EQ(Census(), after);
        EXPECT_EQ(std::get<2>(after), 0);
        // One message for each of the two calls. Only this exact text is counted, so a failed load
        // may log its own errors beside it.
        EXPECT_EQ(std::ranges::count(game.Errors(), "Error while displaying district preview"), 2);
        EXPECT_EQ(game.Shared().Profile->AsProfile().ToText(), stored);
        // Home still takes the tap to play.
        game.StartRun();
    }
}

// Asks for further previews, and taps, at awkward moments, and counts wipes to show that one
// preview opens and closes once. Then it hides a preview without closing it.
TEST(DistrictUnlock, OnePreviewAtATimeAndOneCloseHoweverOftenItIsShownOrTapped) {
    SaveFolder saves;
    WriteWinnerOfCommercial(saves);
    Play game(saves, OpenAlike);
    game.ReachHome();
    game.Step(30);
    const auto before = Census();
    int wipes = 0;
    bool wiping = false;
    const Subscription watch = game.BeforeFrame.Subscribe([&] {
        const bool now = game.Shows("ScreenTransition");
        // Counts the frames on which a wipe begins, not those on which it is seen: absent, shown,
        // shown, absent, shown adds up to two. The counters are declared before the subscription
        // and so outlive it.
        wipes += now && !wiping ? 1 : 0;
        wiping = now;
    });
    const Vec2 middle = Vec2(540, 960) / 2.0f;

    // Shown again while it opens, tapped during its wipe, and shown again once it is up.
    PresentWonDistrict(Commercial);
    game.Step(2);
    PresentWonDistrict(DataTags::Districts::Harbor);
    ASSERT_TRUE(game.Until(
        [&] {
            // Taps stop once the preview is up, because a tap then would close it. Those sent
            // earlier must have no effect.
            if (game.Shows("ScreenDistrictUnlockReward") && !Previewing(game)) {
                game.Tap(middle);
            }
            return Previewing(game);
        },
        300));
    PresentWonDistrict(DataTags::Districts::Park);
    game.Step(5);
    // The first request wins: neither Harbor, asked for during the opening, nor Park, asked for
    // afterwards, replaces it.
    EXPECT_EQ(FindScreen(game)->District(), Commercial);
    EXPECT_EQ(std::get<2>(Census()), std::get<2>(before) + 1);
    EXPECT_EQ(wipes, 1);

    // The first tap closes the preview and the other three arrive after it. The wipe count below
    // goes from one to two, so they start no further wipe.
    for (int tap = 0; tap < 4; ++tap) {
        game.Tap(middle);
    }
    game.ReachHome();
    game.Step(30);
    EXPECT_EQ(wipes, 2);
    EXPECT_EQ(Census(), before);
    EXPECT_EQ(game.Shared().Profile->DistrictProfile().District(), Commercial);

    // Hidden by something else, it leaves nothing behind, and home its own look.
    PresentWonDistrict(DataTags::Districts::Harbor);
    ASSERT_TRUE(game.Until([&] { return Previewing(game); }, 300));
    // Leaves without the close button. The district checked below is still Commercial, so a
    // preview that is merely hidden does not make Harbor the next run's district.
    ui::UILayouts::Get(DataTags::Layouts::MainMenu).Hide(ScreenDistrictUnlockReward::Tag);
    ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::Main);
    game.ReachHome();
    game.Step(30);
    EXPECT_EQ(std::get<2>(Census()), std::get<2>(before));
    const run::GlobalShaderState& looks = EcsSingleton<run::GlobalShaderState>(game.World()).Get();
    EXPECT_EQ(looks.Blend.Fixed.Src, looks.ResolveValues(DataTags::Themed::ShaderValues_Menu));
    EXPECT_EQ(game.Shared().Profile->DistrictProfile().District(), Commercial);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Closing each preview makes its district the current one, so the last of the three, Park, is
// where the run must begin.
TEST(DistrictUnlock, AfterThreeDistrictsAreWonATenMinuteRunStartsInTheLastAndVisitsAllFour) {
    using namespace DataTags::Districts;
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& profile) {
        // Commercial is found first as this file's constant, while Harbor and Park come from the
        // using directive.
        for (const DataTag district : {Commercial, Harbor, Park}) {
            profile.DistrictProfiles->push_back(profile::DistrictProfile{district, true});
        }
    });
    Play game(saves);
    game.ReachHome();
    for (const DataTag district : {Commercial, Harbor, Park}) {
        PresentWonDistrict(district);
        ASSERT_TRUE(game.Until([&] { return Previewing(game); }, 300));
        game.Press("close");
        game.ReachHome();
    }

    game.StartRun();
    game.SetAutopilot(true);
    std::vector<std::string> visited;
    // 600 rounds of 60 frames are 36,000 frames, ten minutes at 60 frames a second. Checking the
    // state every round stops the test at the second in which the run ended.
    for (int second = 0; second < 600; ++second) {
        game.Step(60);
        ASSERT_EQ(game.State(), run::GameState::Run)
            << "after " << second << " s in " << fmt::format("{}", fmt::join(visited, ", "));
        const std::string district = game.Rider()->District;
        // Keeps turns and not samples: Park, Park, an empty name, Harbor, Park becomes Park,
        // Harbor, Park. A district is noticed only if the rider is in it at one of the samples, a
        // second apart.
        if (!district.empty() && (visited.empty() || visited.back() != district)) {
            visited.push_back(district);
        }
    }
    fmt::print("districts in turn: {}\n", fmt::join(visited, ", "));
    ASSERT_THAT(visited, testing::Not(IsEmpty()));
    EXPECT_EQ(visited.front(), "Park");
    // Brooklyn is the fourth: the test does not unlock it, so it has to be open to the veteran
    // already.
    for (const std::string_view district : {"Brooklyn", "Commercial", "Harbor", "Park"}) {
        EXPECT_THAT(visited, Contains(district));
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// The claim button of the player ladder's row that reads `text`.
std::optional<VisibleElement> LadderButton(const Play& game, std::string_view text) {
    // Takes the first match whether it can be pressed or not, so the caller checks Enabled. The
    // result is a copy, and its bounds are those of this moment.
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "ClaimRewardButton" && element.Text == text) {
            return element;
        }
    }
    return std::nullopt;
}

TEST(DistrictUnlock, TheLevelFourStepOnlineIsPreviewedAndTheNextRunStartsInCommercial) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        // A ladder step can be claimed one level before the level it is named for, so level 3 with
        // two steps claimed leaves level-4 as the next one.
        veteran.Level = 3;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    game.Step(180);
    const std::optional<VisibleElement> step = LadderButton(game, "Commercial");
    ASSERT_TRUE(step && step->Enabled);

    game.Tap(step->Bounds.Center());
    ASSERT_TRUE(game.Until([&] { return Previewing(game); }, 600));
    EXPECT_EQ(game.Text("districtTitleText"), "Commercial");
    EXPECT_EQ(EcsSingleton<run::GlobalShaderState>(game.World()).Get().District, Commercial);

    game.Press("close");
    game.ReachHome();
    game.Step(30);
    EXPECT_EQ(FindScreen(game), nullptr);
    EXPECT_TRUE(game.Until([&] { return saves.ReadProfile().District == Commercial; }, 300)) << "never stored";
    const profile::Profile stored = saves.ReadProfile();
    // Entries can be empty, so each is tested before it is read.
    EXPECT_TRUE(std::ranges::any_of(*stored.DistrictProfiles, [](const auto& district) {
        return district && district->Id == Commercial && district->IsUnlocked;
    }));
    EXPECT_EQ(stored.Scheduler, DataTags::Schedulers::MasterThemeSwitch);

    // As written, the player ladder from which the district came stays open over home.
    game.Press("close");
    game.StartRun();
    ASSERT_TRUE(game.Until([&] { return game.Rider() && !game.Rider()->District.empty(); }, 300));
    EXPECT_EQ(game.Rider()->District, "Commercial");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
