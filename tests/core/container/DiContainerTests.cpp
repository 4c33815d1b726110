#include "core/container/DiContainer.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

struct IClock {
    virtual ~IClock() = default;
    int Hour = 0;
};
struct Tagged {
    virtual ~Tagged() = default;
    int Tag = 0;
};
// IClock is the second base, so its address inside a WallClock differs from that of the whole
// object. A container that passed the pointer on without converting it would hand out a wrong
// IClock.
struct WallClock : Tagged, IClock {};
struct Tuning {
    int Speed = 0;
};

struct Alarm {
    using Dependencies = Needs<IClock&, Tuning, DiContainer&>;
    Alarm(IClock& clock, Tuning settings, DiContainer& owner) : Clock(&clock), Settings(settings), Owner(&owner) {}

    IClock* Clock;
    Tuning Settings;
    DiContainer* Owner;
};

TEST(DiContainer, ABindingIsBuiltOnceByTheContainerThatHoldsIt) {
    DiContainer root;
    root.Register<IClock>().To<WallClock>().AsSingle();
    // A null instance is no value to return: the container builds the Alarm itself on the first
    // request.
    root.Register<Alarm>().FromInstance(std::shared_ptr<Alarm>()).AsSingle();
    root.RegisterFromInstance<Tuning>(Tuning{5});
    const auto child = root.CreateSubContainer();
    // The child's own clock must not reach the Alarm, because root holds that binding and resolves
    // its needs from root, even when the request comes through the child.
    child->Register<IClock>().To<WallClock>().AsSingle();

    Alarm& alarm = child->Get<Alarm>();
    EXPECT_EQ(&alarm, &root.Get<Alarm>());
    EXPECT_EQ(alarm.Clock, &root.Get<IClock>());
    EXPECT_NE(alarm.Clock, &child->Get<IClock>());
    EXPECT_EQ(alarm.Owner, &root);
    EXPECT_EQ(alarm.Settings.Speed, 5);
}

TEST(DiContainer, ExtraArgumentsComeFirstAndMatchTheirBases) {
    DiContainer root;
    root.Register<IClock>().To<WallClock>().AsSingle();
    WallClock first;
    WallClock second;
    // The null clock is passed over and the first of the two real ones is taken, ahead of the
    // clock bound in root. Tuning has no binding here, so 7 can only come from the extra argument.
    const auto alarm =
        root.Instantiate<Alarm>({static_cast<WallClock*>(nullptr), ExtraArgument::Of(Tuning{7}), &first, &second});
    EXPECT_EQ(alarm->Clock, static_cast<IClock*>(&first));
    EXPECT_EQ(alarm->Settings.Speed, 7);
}

TEST(DiContainer, AFailedResolutionNamesTheTypeAndIsTriedAgain) {
    DiContainer root;
    root.Register<Alarm>().To<Alarm>().AsSingle();
    root.RegisterFromInstance<Tuning>(Tuning{1});
    // The message names the type that is missing, IClock, and not the Alarm that was asked for.
    EXPECT_THAT([&] { (void)root.Get<Alarm>(); },
                ThrowsMessage<InvalidBindingException>(StrEq("No binding for: IClock")));
    EXPECT_THAT([&] { root.RegisterFromInstance<Tuning>(Tuning{2}); },
                ThrowsMessage<BindingAlreadyExistsException>(StrEq("Binding type already exists: Tuning")));

    // The failed attempt left nothing behind, so the same binding now succeeds. Speed is 1 because
    // the refused second Tuning did not replace the first.
    root.Register<IClock>().To<WallClock>().AsSingle();
    EXPECT_EQ(root.Get<Alarm>().Settings.Speed, 1);
}

TEST(DiContainer, ACycleIsAnErrorThatNamesItsTypes) {
    struct AlarmClock : IClock {
        explicit AlarmClock(Alarm&) {}
    };
    DiContainer root;
    root.Register<Alarm>().To<Alarm>().AsSingle();
    // The chain is told in bound types, so it reads IClock where AlarmClock is being built.
    root.Register<IClock>().To<AlarmClock, Alarm&>().AsSingle();
    EXPECT_THAT([&] { (void)root.Get<Alarm>(); },
                ThrowsMessage<InvalidBindingException>(StrEq("Dependency cycle: Alarm -> IClock -> Alarm")));
}

TEST(DiContainer, InstancesOutliveThoseThatDependOnThem) {
    struct Reader {
        Reader(IClock& clock, int* seen) : Clock(clock), Seen(seen) {}
        // Reads the clock while dying, so the clock must still be alive then: 9 means it was, -1
        // would mean its destructor had already run, and 0 that no Reader was destroyed.
        ~Reader() { *Seen = Clock.Hour; }
        IClock& Clock;
        int* Seen;
    };
    struct FadingClock : IClock {
        FadingClock() { Hour = 9; }
        ~FadingClock() override { Hour = -1; }
    };
    int seen = 0;
    auto root = std::make_shared<DiContainer>();
    root->RegisterFromInstance<int>(&seen);
    root->Register<Reader>().To<Reader, IClock&, int*>().AsSingle();
    root->Register<IClock>().To<FadingClock>().AsSingle();
    auto child = root->CreateSubContainer();
    // The child keeps its parent alive, so Reader can still be built, and both containers end when
    // the child does.
    root.reset();
    (void)child->Get<Reader>();
    child.reset();
    EXPECT_EQ(seen, 9);
}

} // namespace
} // namespace kestrel
