/*
 * Turns random draws into single lines of the driver's language. The sighted player aims at an
 * enabled control or falls back on the blind one, so the same seed and the same screens give the
 * same commands.
 */
#include "play/support/RandomPlayer.h"

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace kestrel {

std::string RandomCommand(Random& random) {
    const auto place = [&] {
        // Drawn in its own statement, because C++ leaves the order of evaluating arguments open
        // and a seed must replay alike. `from` below is drawn ahead for the same reason.
        const int x = random.Range(0, 540);
        return fmt::format("{} {}", x, random.Range(0, 960));
    };
    constexpr const char* Directions[] = {"left", "right", "up", "down"};
    constexpr const char* Keys[] = {"Space", "Left", "Right", "Up", "Down", "A", "W", "Escape", "Return"};
    // From 0 to 99: 30 in 100 are taps, 20 swipes, 12 keys, 6 drags, 1 focus off, 4 focus on and
    // 27 steps.
    const int dice = random.Range(0, 100);
    if (dice < 30) {
        return "tap " + place();
    }
    if (dice < 50) {
        return fmt::format("swipe {}", Directions[random.Range(0, 4)]);
    }
    if (dice < 62) {
        return fmt::format("key {}", Keys[random.Range(0, std::ssize(Keys))]);
    }
    if (dice < 68) {
        const std::string from = place();
        return fmt::format("drag {} {}", from, place());
    }
    return dice < 69 ? "focus off" : dice < 73 ? "focus on" : fmt::format("step {}", random.Range(1, 40));
}

std::string SightedCommand(Random& random, const Play& play) {
    if (random.Range(0, 100) < 45) {
        std::vector<Box2> controls;
        for (const VisibleElement& element : play.Elements()) {
            if (element.Enabled && (element.Kind == "button" || element.Kind == "touch")) {
                controls.push_back(element.Bounds);
            }
        }
        // With no control to aim at, an index could not be drawn.
        if (!controls.empty()) {
            const Vec2 centre = controls[random.Range(0, std::ssize(controls))].Center();
            return fmt::format("tap {} {}", RoundToInt(centre.x), RoundToInt(centre.y));
        }
    }
    return RandomCommand(random);
}

} // namespace kestrel
