// The mailbox, which players reach only through the debug settings' feature switches.
#include "account/mail/MailboxService.h"
#include "core/features/FeatureService.h"
#include "engine/base/Files.h"
#include "play/support/ComposedGame.h"
#include "standins/server/StandInServices.h"
#include "startup/systems/GameSystemsBuilder.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/home/mail/ScreenMailbox.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using account::IMailboxService;
using account::Mail;
using account::MailType;
using testing::ElementsAre;
using testing::IsEmpty;
using ui::ScreenMailbox;
namespace Screens = DataTags::Screens;

Json StandInMail(std::string_view id, std::string_view header, std::string_view link = "") {
    Json::Object mail{
        {"id", std::string(id)}, {"sent", "2026-11-30T09:00:00Z"}, {"header", std::string(header)}, {"body", "Hello."}};
    if (!link.empty()) {
        mail.Append("actions", Json::Array{Json::Object{{"type", "SurveyLink"}, {"value", std::string(link)}}});
    }
    return mail;
}

/// The whole game as the entry point starts it, with the built-in services, debugging on, and the mailbox switched
/// on through the debug settings.
class MailboxGame : public testing::Test {
protected:
    void Start(int runs = 1) {
        _saves.WriteVeteran([&](profile::Profile& veteran) { veteran.Runs = runs; });
        WriteDebugFeatures(_saves, {{Feature::Mailbox, FeatureState::Enabled}});
        Restart();
    }

    /// Another game on the same data folder and stand-in state.
    void Restart() {
        drive::DriverOptions options = Play::Online(_saves);
        if (_configure) {
            _configure(options);
        }
        const auto prepare = [this](startup::Game& game) {
            if (_serverMail) {
                game.BuiltinServices()->Accounts.Mail = *_serverMail;
            }
        };
        _game.Start(options, [](startup::GameSystemsBuilder& builder) { builder.EnableDebugging = true; }, prepare);
        ASSERT_TRUE(AwaitHome());
    }

    template <class T>
    T Finish(Task<T> task) {
        return _game.Finish(std::move(task));
    }
    [[nodiscard]] DiContainer& Container() const { return _game.Container(); }
    [[nodiscard]] static ui::UILayoutCommands Menu() { return ui::UILayouts::Get(DataTags::Layouts::MainMenu); }
    [[nodiscard]] IMailboxService& Mailbox() const { return Container().Get<IMailboxService>(); }
    [[nodiscard]] run::GameState State() const { return _runner->Systems->States.Current(); }

    /// Until home is up and the mail that the start fetched has had time to arrive.
    bool AwaitHome() {
        const bool home =
            _play->Until([&] { return State() == run::GameState::Home && Menu().IsShowing(Screens::Main); }, 2400);
        _play->Step(120);
        return home;
    }

    [[nodiscard]] Ref<ScreenMailbox> Screen() const {
        EcsWorld& ui = _runner->Systems->Worlds.ByName("ui");
        const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenMailbox>>().First();
        return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenMailbox>>(screen).Screen;
    }

    /// The headers of the rows that can be tapped, from the top.
    [[nodiscard]] std::vector<std::string> Rows() const {
        std::vector<VisibleElement> rows;
        std::ranges::copy_if(_play->Elements(), std::back_inserter(rows),
                             [](const VisibleElement& element) { return element.Name == "button" && element.Enabled; });
        std::ranges::sort(rows, {}, [](const VisibleElement& row) { return row.Bounds.Min.y; });
        std::vector<std::string> headers;
        for (const VisibleElement& row : rows) {
            headers.push_back(row.Text);
        }
        return headers;
    }

    /// For a failure: the state and what can be pressed.
    [[nodiscard]] std::string Describe() const {
        std::string shown = fmt::format("state {}:", static_cast<int>(State()));
        for (const VisibleElement& element : _play->Elements()) {
            if (element.Kind != "label") {
                shown += fmt::format(" {} ({})", element.Name, element.Text);
            }
        }
        return shown;
    }

    void OpenMailbox() {
        _play->Press("mailboxButton");
        ASSERT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::Mailbox); }, 300));
        _play->Step(40);
    }

    void OpenRow(std::string_view header) {
        for (const VisibleElement& element : _play->Elements()) {
            if (element.Name == "button" && element.Text == header && element.Enabled) {
                _play->Tap((element.Bounds.Min + element.Bounds.Max) / 2.0f);
                _play->Step(40);
                return;
            }
        }
        FAIL() << "There is no row " << header;
    }

    void Press(std::string_view control) {
        _play->Press(control);
        _play->Step(30);
    }

    /// Through a whole run, with no input but the taps that lead home again; `during` runs a second into it.
    void PlayARun(const std::function<void()>& during = {}) {
        // A new best or a new level opens a ladder over home, which the player closes to play.
        for (int tries = 0; tries < 20 && State() != run::GameState::Run; ++tries) {
            if (_play->Offers("close")) {
                Press("close");
            } else {
                _play->Key("Space");
                _play->Step(30);
            }
        }
        ASSERT_EQ(State(), run::GameState::Run) << Describe();
        _play->Step(60);
        if (during) {
            during();
        }
        // Home comes with whatever the run earned on top of it (a level, a ladder), which the player taps away.
        int quiet = 0;
        const bool home = _play->Until(
            [&] {
                for (const std::string_view control : {"tapToContinue", "continueButton", "button", "close"}) {
                    if (_play->Offers(control)) {
                        _play->Press(control);
                        quiet = 0;
                        return false;
                    }
                }
                const bool atHome = State() == run::GameState::Home && Menu().IsShowing(Screens::Main);
                quiet = atHome ? quiet + 1 : 0;
                return quiet > 120;
            },
            12000);
        ASSERT_TRUE(home) << Describe();
    }

    std::function<void(drive::DriverOptions&)> _configure;
    std::optional<Json::Array> _serverMail;
    SaveFolder _saves;
    ComposedGame _game;
    std::optional<Play>& _play = _game.Drive;
    Ref<run::GameSystemsRunner>& _runner = _game.Runner;
};

TEST_F(MailboxGame, TheButtonWaitsForAFinishedRunAndTheListLeavesOutTheMailWithABadLink) {
    Start(0);
    ASSERT_EQ(Mailbox().GetUnreadMails().size(), 2);
    EXPECT_FALSE(_play->Find("mailboxButton"));

    PlayARun();
    ASSERT_TRUE(_play->Offers("mailboxButton"));
    OpenMailbox();
    EXPECT_THAT(Rows(), ElementsAre("Welcome to the tracks", "How is the ride?"));
    EXPECT_FALSE(_play->ShowsText("Open this"));
    ASSERT_EQ(Mailbox().GetNonParsableMails().size(), 1);
    EXPECT_EQ(Mailbox().GetNonParsableMails()[0].ID, "bad-link");
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(MailboxGame, ReadingEveryMailClosesTheScreenHidesTheButtonAndHoldsAfterARestart) {
    Start();
    OpenMailbox();

    // Back from a survey that was not taken leaves it unread.
    OpenRow("How is the ride?");
    ASSERT_TRUE(Screen()->MailDetails());
    EXPECT_TRUE(_play->ShowsText("Three quick questions would help us a lot."));
    EXPECT_EQ(_play->Text("actionButton"), "Take the survey");
    Press("backButton");
    EXPECT_THAT(Rows(), ElementsAre("Welcome to the tracks", "How is the ride?"));
    EXPECT_EQ(Mailbox().GetUnreadMails().size(), 2);

    // A plain mail is read by reading it; the other row keeps its index.
    OpenRow("Welcome to the tracks");
    EXPECT_FALSE(_play->Find("actionButton"));
    Press("backButton");
    EXPECT_THAT(Rows(), ElementsAre("How is the ride?"));
    ASSERT_EQ(Mailbox().GetUnreadMails().size(), 1);
    EXPECT_EQ(Mailbox().GetUnreadMails()[0].ID, "survey");
    const auto& holders = Screen()->Mailbox().MailHolders();
    ASSERT_EQ(holders.size(), 2);
    EXPECT_FALSE(holders[0].Active);
    EXPECT_TRUE(holders[1].Active);
    EXPECT_EQ(holders[1].MailIndex, 1);
    EXPECT_TRUE(_play->Find("mailboxButton")) << "beneath the mailbox";

    // Taking the survey opens its web page, reads the last mail, closes the screen and hides home's button.
    std::ignore = _play->TakeOpened();
    OpenRow("How is the ride?");
    Press("actionButton");
    EXPECT_THAT(_play->TakeOpened(), ElementsAre("https://www.kestrel.invalid/survey"));
    EXPECT_FALSE(Menu().IsShowing(Screens::Mailbox));
    EXPECT_THAT(Mailbox().GetUnreadMails(), IsEmpty());
    EXPECT_FALSE(_play->Find("mailboxButton"));
    _play->Step(120);
    EXPECT_THAT(_play->Errors(), IsEmpty());

    // The server was told: the next game fetches nothing, and shows no button.
    Restart();
    EXPECT_THAT(Mailbox().GetUnreadMails(), IsEmpty());
    EXPECT_FALSE(_play->Find("mailboxButton"));
}

TEST_F(MailboxGame, TheCloseButtonClearsTheListAndTheNextShowingRebuildsItFromTheService) {
    Start();
    OpenMailbox();
    Press("closeButton");
    EXPECT_FALSE(Menu().IsShowing(Screens::Mailbox));
    EXPECT_THAT(Screen()->Mailbox().MailHolders(), IsEmpty());
    // A double tap on home's button shows one list.
    const std::optional<VisibleElement> button = _play->Find("mailboxButton");
    ASSERT_TRUE(button);
    _play->Tap((button->Bounds.Min + button->Bounds.Max) / 2.0f);
    _play->Tap((button->Bounds.Min + button->Bounds.Max) / 2.0f);
    _play->Step(40);
    EXPECT_THAT(Rows(), ElementsAre("Welcome to the tracks", "How is the ride?"));
    // Hidden from outside with a mail open, it leaves nothing behind for the next showing.
    OpenRow("Welcome to the tracks");
    Menu().Hide(Screens::Mailbox);
    _play->Step(30);
    OpenMailbox();
    EXPECT_FALSE(Screen()->MailDetails());
    EXPECT_THAT(Rows(), ElementsAre("Welcome to the tracks", "How is the ride?"));
    EXPECT_EQ(Mailbox().GetUnreadMails().size(), 2);
}

TEST_F(MailboxGame, ASurveyLinkThatIsNoWebPageReachesNothing) {
    Start();
    for (const std::string_view link : {"file:///etc/hosts", "javascript:alert(1)", "/usr/bin/xterm"}) {
        auto context = std::make_shared<ui::ScreenMailboxActivationContext>();
        context->UnreadMails.push_back(
            Mail{"forged", MailType::Survey, "Forged", "Not from the server.", {}, {}, std::string(link)});
        Menu().Show(Screens::Mailbox, context);
        ASSERT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::Mailbox); }, 300));
        _play->Step(40);
        OpenRow("Forged");
        Press("actionButton");
        EXPECT_THAT(_play->TakeOpened(), IsEmpty()) << link;
        // The service's own mail is untouched, so the list stays up.
        EXPECT_EQ(Mailbox().GetUnreadMails().size(), 2) << link;
        EXPECT_THAT(Rows(), IsEmpty()) << link;
        Press("closeButton");
    }
}

TEST_F(MailboxGame, ARewardMailOffersNothingAndStaysUnread) {
    Start();
    auto context = std::make_shared<ui::ScreenMailboxActivationContext>();
    context->UnreadMails.push_back(Mail{"gift", MailType::Reward, "A gift", "For you.", {}, {}, ""});
    Menu().Show(Screens::Mailbox, context);
    ASSERT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::Mailbox); }, 300));
    _play->Step(40);
    OpenRow("A gift");
    EXPECT_TRUE(_play->ShowsText("For you."));
    EXPECT_FALSE(_play->Find("actionButton"));
    Press("backButton");
    EXPECT_THAT(Rows(), ElementsAre("A gift"));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(MailboxGame, OfflineAMailIsReadAtOnceAndTheServerHearsOfItNever) {
    Start();
    ASSERT_FALSE(_play->SetNetwork(false, 600));
    OpenMailbox();
    OpenRow("Welcome to the tracks");
    Press("backButton");
    EXPECT_THAT(Rows(), ElementsAre("How is the ride?"));
    EXPECT_EQ(Mailbox().GetUnreadMails().size(), 1);
    _play->Step(60);
    // The report to the server fails as a network failure, which is left to the report of unhandled errors.
    EXPECT_THAT(_play->Errors(), testing::Not(IsEmpty()));
    Restart();
    EXPECT_EQ(Mailbox().GetUnreadMails().size(), 2);
}

TEST_F(MailboxGame, AReadThatTheServerRefusesIsLoggedAndTheScreenGoesOn) {
    Start();
    OpenMailbox();
    // The server no longer knows the mail that the game fetched.
    _play->Game().BuiltinServices()->Accounts.Mail.erase(_play->Game().BuiltinServices()->Accounts.Mail.begin());
    OpenRow("Welcome to the tracks");
    Press("backButton");
    _play->Step(60);
    EXPECT_THAT(Rows(), ElementsAre("How is the ride?"));
    const std::vector<std::string> errors = _play->Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], testing::StartsWith("Could not read mail. Exception: "));
}

TEST_F(MailboxGame, TheButtonHearsOfMailOnlyWhileHomeIsUpAndAgainAfterEveryRun) {
    _serverMail = Json::Array{StandInMail("first", "First")};
    Start();
    OpenMailbox();
    OpenRow("First");
    Press("backButton");
    EXPECT_FALSE(Menu().IsShowing(Screens::Mailbox));
    EXPECT_FALSE(_play->Find("mailboxButton"));

    // New mail on the server while the player runs arrives once home is up again, and the button shows. Home is
    // gone meanwhile, and its button hears nothing.
    PlayARun([&] {
        Container().Get<IMetaEventBus>().Raise(ReadAllMailEvent());
        Container().Get<IMetaEventBus>().Raise(FetchedUnreadMailsEvent());
        _play->Game().BuiltinServices()->Accounts.Mail.push_back(StandInMail("second", "Second"));
    });
    ASSERT_THAT(Mailbox().GetUnreadMails(), testing::SizeIs(1));
    EXPECT_TRUE(_play->Offers("mailboxButton"));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(MailboxGame, TwentyRunsWithMailWaitingLogNoError) {
    Start();
    for (int run = 0; run < 20; ++run) {
        PlayARun();
        ASSERT_TRUE(_play->Offers("mailboxButton")) << "after run " << run + 1;
    }
    EXPECT_EQ(Container().Get<profile::PlayerProfile>().ProgressionProfile().Runs(), 21);
    OpenMailbox();
    EXPECT_THAT(Rows(), ElementsAre("Welcome to the tracks", "How is the ride?"));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
