/*
 * Checks that a payment either goes through whole or changes nothing. A Payment lists prices with
 * the balances they draw on, grants with a Prepare and a Give step, and a Save. Pay looks at the
 * prices and prepares the grants before it takes, gives and saves, in that order, while Check
 * stops after the preparation. The tests supply these steps as lambdas that write into a shared
 * list or count calls, so order and absence can both be compared.
 */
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
        // The price is 5, so 4 is short by one and 5 is just enough.
        engine::Count coins = held ? 5 : 4;
        Payment payment{.Refused = "Item x is not sold", .Save = [&] { done.emplace_back("save"); }};
        // Held returns a pointer to the balance, through which the payment lowers it; Spent is
        // told afterwards and here just records the step.
        payment.Prices.push_back(
            {.Name = "5 coins",
             .Amount = 5,
             .From = {{.Held = [&] { return &coins; }, .Spent = [&](engine::Count) { done.emplace_back("take"); }}}});
        for (std::size_t index = 0; index < grantable.size(); ++index) {
            // The index and the answer are captured by value because the lambdas run after the
            // loop has moved on.
            payment.Grants.push_back({.Name = std::to_string(index),
                                      .Prepare = [&, index, can = grantable[index]]() -> std::optional<std::string> {
                                          done.push_back("prepared " + std::to_string(index));
                                          return can ? std::nullopt : std::optional<std::string>("it is gone");
                                      },
                                      .Give = [&, index] { done.push_back("give " + std::to_string(index)); }});
        }
        const auto lines = std::make_shared<RecordingChannel>();
        EXPECT_EQ(Pay(payment, Log(lines)), outcome) << name;
        // Whether a grant was prepared is not compared here, since a refused payment may have
        // prepared some before it stopped. What remains are the steps that change something.
        std::erase_if(done, [](const std::string& step) { return step.starts_with("prepared"); });
        EXPECT_EQ(done, steps) << name;
        // A refused grant is logged with its reason, the text that Prepare returned. A price that
        // is not held is silent, even when the grant would have been refused as well.
        if (outcome == PaymentOutcome::NotGranted) {
            EXPECT_THAT(lines->Lines, ElementsAre("Item x is not sold, and nothing is taken: it is gone")) << name;
        } else {
            EXPECT_THAT(lines->Lines, IsEmpty()) << name;
        }
    }
}

TEST(Payment, EveryGrantIsPreparedBeforeAnyPriceIsTaken) {
    std::vector<std::string> done;
    engine::Count tickets = 1;
    const Payment payment{
        .Refused = "x",
        .Prices = {{.Name = "ticket",
                    .Amount = 1,
                    .From = {{.Held = [&] { return &tickets; },
                              .Spent = [&](engine::Count) { done.emplace_back("take"); }}}}},
        .Grants = {{.Name = "run",
                    .Prepare = [&]() -> std::optional<std::string> {
                        done.emplace_back("load");
                        return std::nullopt;
                    },
                    .Give = [&] { done.emplace_back("start"); }}},
        .Save = [&] { done.emplace_back("save"); },
    };
    const auto lines = std::make_shared<RecordingChannel>();
    // Paid here means that the payment would succeed; the ticket is still held.
    EXPECT_EQ(Check(payment, Log(lines)), PaymentOutcome::Paid);
    EXPECT_THAT(done, ElementsAre("load")) << "a check takes and gives nothing";
    done.clear();
    // Pay prepares again by itself and does not build on the check before it, so "load" comes
    // back.
    EXPECT_EQ(Pay(payment, Log(lines)), PaymentOutcome::Paid);
    EXPECT_THAT(done, ElementsAre("load", "take", "start", "save"));
    EXPECT_THAT(lines->Lines, IsEmpty());
    // One ticket was held and two calls were made, so this also shows that the check left it
    // alone.
    EXPECT_EQ(tickets, 0);
}

TEST(Payment, APriceIsTakenFromItsBalancesInOrderAndNoneGoesBelowZero) {
    const struct {
        std::string_view Case;
        int Amount, First, Second;
        PaymentOutcome Outcome;
        int FirstAfter, SecondAfter;
    } cases[] = {
        {"the first pays it all", 3, 5, 4, PaymentOutcome::Paid, 2, 4},
        {"the second pays the rest", 3, 1, 4, PaymentOutcome::Paid, 0, 2},
        {"both together are short", 9, 5, 3, PaymentOutcome::NotHeld, 5, 3},
        {"a balance below 0 holds nothing", 2, -1, 1, PaymentOutcome::NotHeld, -1, 1},
        {"a balance below 0 is passed over", 1, -1, 1, PaymentOutcome::Paid, -1, 0},
        {"a price below 0 is never held", -5, 5, 4, PaymentOutcome::NotHeld, 5, 4},
        {"the least price is never held", std::numeric_limits<int>::min(), 0, 0, PaymentOutcome::NotHeld, 0, 0},
        {"nothing costs nothing", 0, 0, 0, PaymentOutcome::Paid, 0, 0},
    };
    // With a price of 3 and balances of 1 and 4, the first gives 1 and the second 2, leaving 0 and
    // 2. Balances below 0 are skipped, not summed: -1 and 1 can still pay 1.
    for (const auto& [name, amount, first, second, outcome, firstAfter, secondAfter] : cases) {
        engine::Count a = first;
        engine::Count b = second;
        int saved = 0;
        // The third source returns null and must be passed over like an empty balance. Spent is
        // left out, so it is optional.
        const Payment payment{
            .Refused = "x",
            .Prices = {{.Name = std::string(name),
                        .Amount = engine::Cost::Of(amount),
                        .From = {{.Held = [&] { return &a; }},
                                 {.Held = [&] { return &b; }},
                                 {.Held = [] { return nullptr; }}}}},
            .Save = [&] { ++saved; },
        };
        EXPECT_EQ(Pay(payment, Log::Null), outcome) << name;
        EXPECT_EQ(a, firstAfter) << name;
        EXPECT_EQ(b, secondAfter) << name;
        // A paid price of 0 is saved too; a refusal saves nothing.
        EXPECT_EQ(saved, outcome == PaymentOutcome::Paid ? 1 : 0) << name;
    }
}

} // namespace
} // namespace kestrel::economy
