/*
 * Looks for places where a button is drawn but a tap goes to something behind it, and expects none
 * on home, its tabs and several screens opened from home. FacesThatMissTaps walks the parts of
 * each usable button, clips the drawn ones to their masks and the canvas, and hit-tests nine
 * points on what remains. A miss becomes a fault when the hit lies behind the button, which the
 * drawing order decides. The test repeats the tour at each size with its own save folder and game,
 * letting screens settle before they are probed.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/canvas/layout/UIRect.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"

#include <gmock/gmock.h>

#include <unordered_map>

namespace kestrel {
namespace {

using testing::IsEmpty;
namespace Currencies = DataTags::Currencies;

bool IsAncestor(const SceneObject& ancestor, const SceneObject& object) {
    for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
        if (above == &ancestor) {
            return true;
        }
    }
    return false;
}

bool DrawsFace(const SceneObject& object) {
    const auto shown = [](const auto& graphic) {
        return graphic && graphic->IsActiveAndEnabled() && graphic->IsShown();
    };
    return shown(object.GetComponent<Panel>()) || shown(object.GetComponent<Image>());
}

/// What of the rectangle the masks above it leave to be seen, in pixels from the bottom left.
Box2 Unmasked(const SceneObject& object, Box2 rect) {
    // A mask on the object itself is not applied, since the climb starts at its parent. Nested
    // masks narrow the rectangle one after another.
    for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<Mask>()) {
            rect = rect.Intersection(UIRect::Of(const_cast<SceneObject&>(*above)).ScreenBounds());
        }
    }
    return rect.Intersection(Canvas::PixelRect());
}

/// The places on a shown button's drawn face (its panels and images, those of a control inside it aside) where a tap
/// does not reach it, though nothing is drawn over it there: the tap goes to what the button stands on, to a part of
/// its screen drawn before it, or to nothing.
std::vector<std::string> FacesThatMissTaps(Play& game) {
    std::vector<std::string> faults;
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    for (const Entity entity : ui.Filter<ui::UIScreenInstance<>>()) {
        const Ref<ui::UIScreen>& screen = ui.Get<ui::UIScreenInstance<>>(entity).Screen;
        if (!screen || !screen->Object().ActiveInHierarchy()) {
            continue;
        }
        // The order in which the screen's objects are drawn.
        std::unordered_map<const SceneObject*, int> order;
        // Numbers a parent before its children, and siblings in child order: a root with children
        // A (holding B) and C gives root 0, A 1, B 2, C 3. It is a std::function so that it can
        // call itself.
        const std::function<void(const SceneObject&)> number = [&](const SceneObject& object) {
            order.emplace(&object, static_cast<int>(order.size()));
            for (int child = 0; child < object.ChildCount(); ++child) {
                number(object.Child(child));
            }
        };
        number(screen->Object());
        for (const Ref<Button>& button : screen->Object().GetComponentsInChildren<Button>()) {
            if (!button->IsUsable()) {
                continue;
            }
            const std::function<void(const SceneObject&)> check = [&](const SceneObject& part) {
                // Stops the descent as well as the check: an inactive part hides its children, and
                // a nested control answers for its own taps. The button itself must be let
                // through, or nothing would be checked.
                if (!part.ActiveInHierarchy() || (&part != &button->Object() && part.GetComponent<Control>())) {
                    return;
                }
                const Box2 face = Unmasked(part, UIRect::Of(const_cast<SceneObject&>(part)).ScreenBounds());
                // Slivers of six pixels or less either way are passed over, but their children are
                // still visited below.
                if (DrawsFace(part) && face.Width() > 6 && face.Height() > 6) {
                    for (const float u : {0.1f, 0.5f, 0.9f}) {
                        for (const float v : {0.1f, 0.5f, 0.9f}) {
                            const Vec2 pixel = face.At({u, v});
                            const Ref<SceneObject> hit = PerGame<CanvasSystem>().HitTest(pixel);
                            // A hit on a label or picture inside the button counts as the button's
                            // own, as the search climbs from the hit object.
                            if (hit && hit->GetComponentInParent<Button>() == button) {
                                continue;
                            }
                            const auto drawn = hit ? order.find(hit.Get()) : order.end();
                            // With the button numbered 12, a hit numbered 7 lies beneath it and is
                            // a fault, while 20 covers it and is not. An object without a number
                            // is outside this screen, so it counts as a cover unless the button
                            // stands inside it.
                            const bool beneath = !hit || IsAncestor(*hit, button->Object()) ||
                                                 (drawn != order.end() && drawn->second < order.at(&button->Object()));
                            if (beneath) {
                                // The height is turned over to count from the top: 100 pixels up
                                // on a canvas 960 high is reported as 860.
                                faults.push_back(fmt::format("{} at ({}, {}) reaches {}", part.Path(), pixel.x,
                                                             Canvas::PixelRect().Height() - pixel.y,
                                                             hit ? hit->Path() : "nothing"));
                            }
                        }
                    }
                }
                for (int child = 0; child < part.ChildCount(); ++child) {
                    check(part.Child(child));
                }
            };
            check(button->Object());
        }
    }
    return faults;
}

/// Home, its tabs and the screens that home's buttons open, at the three sizes that screens are checked at: every
/// button takes a tap wherever it is drawn.
TEST(ButtonFaces, EveryShownButtonTakesTapsOverAllThatItDraws) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) {
            veteran.Level = 8;
            veteran.Wallet = {{{Currencies::Coin, 30'000}, {Currencies::Key, 60}}};
            veteran.SeasonPass = {std::to_string(DateTime(2024, 1, 1, 10, 0, 0).Ticks()), 420, true,
                                  std::vector<std::string>()};
        });
        drive::DriverOptions options = Play::Options(saves);
        options.Size = size;
        Play game(options);
        game.ReachHome();
        const auto expectAllTaken = [&](std::string_view where) {
            game.Step(90);
            const std::vector<std::string> faults = FacesThatMissTaps(game);
            // Five at most are printed, and the message carries the full count: 40 faults show
            // five lines and the number 40.
            EXPECT_THAT(std::vector(faults.begin(), faults.begin() + std::min<std::ptrdiff_t>(std::ssize(faults), 5)),
                        IsEmpty())
                << where << ": " << faults.size() << " places in all";
        };
        expectAllTaken("home");
        // btnHome comes last so that the openers below are pressed from the home tab.
        for (const std::string_view tab : {"btnRider", "btnShop", "btnMiss", "btnTrial", "btnHome"}) {
            game.Press(tab);
            expectAllTaken(tab);
        }
        for (const std::string_view opener : {"btnSettingsMenu", "btnPlayerScoreLadder", "btnScoreLadder"}) {
            game.Press(opener);
            expectAllTaken(opener);
            game.Key("Escape");
            game.Step(60);
        }
        game.ReachHome();
        // Kept in a variable because the iterator found next points into it.
        const std::vector<VisibleElement> shown = game.Elements();
        const auto season = std::ranges::find(shown, "First Tracks", &VisibleElement::Text);
        ASSERT_NE(season, shown.end());
        game.Tap((season->Bounds.Min + season->Bounds.Max) / 2.0f);
        game.Reach("ScreenSeasonPass", 120);
        expectAllTaken("the season pass");
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

} // namespace
} // namespace kestrel
