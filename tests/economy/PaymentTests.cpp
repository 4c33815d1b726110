#include "economy/payments/Payment.h"
#include "support/RecordingChannel.h"

#include <gmock/gmock.h>

namespace kestrel::economy {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Payment, TakesNothingUnlessEveryPriceIsHeldAndEveryGrantCanBeMadeAndThenPaysInOrder) {
    const struct {
        std::string_view Case;
        bool Held;
        std::vector<bool> Grantable;
        PaymentOutcome Outcome;
        std::vector<std::string> Steps;
    } cases[] = {
        {"whole", true, {true, true}, PaymentOutcome::Paid, {"take", "give 0", "give 1", "save"}},
        {"second grant refused", true, {true, false}, PaymentOutcome::NotGranted, {}},
        {"first grant refused", true, {false, true}, PaymentOutcome::NotGranted, {}},
        {"price not held", false, {true, true}, PaymentOutcome::NotHeld, {}},
        {"price not held, grant refused", false, {false}, PaymentOutcome::NotHeld, {}},
    };
    for (const auto& [name, held, grantable, outcome, steps] : cases) {
        std::vector<std::string> done;
        Payment payment{.Refused = "Item x is not sold", .Save = [&] { done.emplace_back("save"); }};
        payment.Prices.push_back(
            {.Name = "5 coins", .Held = [held] { return held; }, .Take = [&] { done.emplace_back("take"); }});
        for (std::size_t index = 0; index < grantable.size(); ++index) {
            payment.Grants.push_back({.Name = std::to_string(index),
                                      .Prepare = [&, index, can = grantable[index]]() -> std::optional<std::string> {
                                          done.push_back("prepared " + std::to_string(index));
                                          return can ? std::nullopt : std::optional<std::string>("it is gone");
                                      },
                                      .Give = [&, index] { done.push_back("give " + std::to_string(index)); }});
        }
        const auto lines = std::make_shared<RecordingChannel>();
        EXPECT_EQ(Pay(payment, Log(lines)), outcome) << name;
        std::erase_if(done, [](const std::string& step) { return step.starts_with("prepared"); });
        EXPECT_EQ(done, steps) << name;
        if (outcome == PaymentOutcome::NotGranted) {
            EXPECT_THAT(lines->Lines, ElementsAre("Item x is not sold, and nothing is taken: it is gone")) << name;
        } else {
            EXPECT_THAT(lines->Lines, IsEmpty()) << name;
        }
    }
}

TEST(Payment, EveryGrantIsPreparedBeforeAnyPriceIsTaken) {
    std::vector<std::string> done;
    const Payment payment{
        .Refused = "x",
        .Prices = {{.Name = "ticket", .Held = [] { return true; }, .Take = [&] { done.emplace_back("take"); }}},
        .Grants = {{.Name = "run",
                    .Prepare = [&]() -> std::optional<std::string> {
                        done.emplace_back("load");
                        return std::nullopt;
                    },
                    .Give = [&] { done.emplace_back("start"); }}},
        .Save = [&] { done.emplace_back("save"); },
    };
    const auto lines = std::make_shared<RecordingChannel>();
    EXPECT_EQ(Check(payment, Log(lines)), PaymentOutcome::Paid);
    EXPECT_THAT(done, ElementsAre("load")) << "a check takes and gives nothing";
    done.clear();
    EXPECT_EQ(Pay(payment, Log(lines)), PaymentOutcome::Paid);
    EXPECT_THAT(done, ElementsAre("load", "take", "start", "save"));
    EXPECT_THAT(lines->Lines, IsEmpty());
}

} // namespace
} // namespace kestrel::economy
