/*
 * Sets up a scene in which canvas tests build controls from JSON and touch them by pixel. Show
 * loads the children and runs a frame so that they are laid out; Get, Pixels, Tap and Drag then
 * work on the result. One pixel is two canvas units.
 */
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Application.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/input/Input.h"
#include "support/TestRuntime.h"

namespace kestrel {

/// A canvas of 1000 x 2000 units on a screen of 500 x 1000 pixels.
class CanvasFixture : public testing::Test {
protected:
    CanvasFixture() {
        PerGame<Application>().ScreenSize = {500, 1000};
        RegisterCanvasTypes(PerGame<TypeRegistry>());
        PerGame<Assets>().Files.Mount(PerGame<Application>().PackageFolder / "content");
        root->AddComponent<Canvas>()->ReferenceSize = {1000, 2000};
    }

    // Takes the inside of a JSON array, so several children are parted by commas.
    void Show(const std::string& children) {
        PerGame<Assets>().Files.Add("Test.template.json", R"({"children": [)" + children + "]}");
        Instantiate(LoadTemplate("Test"), root);
        game.Step();
    }

    template <class T = UIRect>
    T& Get(std::string_view name) {
        // The name and the component must both exist, as neither is checked before the
        // dereference.
        return *root->Find(name)->GetComponent<T>();
    }
    Box2 Pixels(std::string_view name) { return Get(name).ScreenBounds(); }
    void Tap(Vec2 pixel) { game.Step(PerGame<Input>().ScriptTap(pixel)); }
    void Drag(Vec2 from, Vec2 to) { game.Step(PerGame<Input>().ScriptDrag(from, to)); }

    // Must stay ahead of root, whose creation needs a running game.
    TestRuntime game;
    Ref<SceneObject> root = SceneObject::Create("Canvas");
};

namespace engine {
// GoogleTest finds this through the argument's type, so it has to stand in the namespace of Box2.
inline void PrintTo(const Box2& box, std::ostream* out) {
    *out << fmt::format("({}, {}) to ({}, {})", box.Min.x, box.Min.y, box.Max.x, box.Max.y);
}
} // namespace engine

} // namespace kestrel
