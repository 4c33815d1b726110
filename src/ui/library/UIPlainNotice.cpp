/*
 * Puts a text over the screens using only objects built in code, so it needs no template. The
 * first call builds a backdrop and a label under the notice view and keeps the label per game;
 * later calls find it there.
 */
#include "ui/library/UIPlainNotice.h"

#include "engine/base/Runtime.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/UIRect.h"
#include "ui/library/UIView.h"

namespace kestrel::ui {
namespace {

struct ShownNotice {
    Ref<Label> Words;
};

} // namespace

void UIPlainNotice::Show(std::string_view text) {
    // A reference, not a copy: the label assigned below is thereby remembered for the next call.
    Ref<Label>& words = PerGame<ShownNotice>().Words;
    if (!words) {
        SceneObject& backdrop = *SceneObject::Create("PlainNotice", UIViews::Get(Views::Notice).Root());
        UIRect::Of(backdrop).SetAnchors({0, 0}, {1, 1});
        backdrop.AddComponent<Image>([](Image& image) {
            image.Tint = Color(0.08f, 0.1f, 0.16f, 1);
            image.BlocksTouches = true;
        });
        const Ref<SceneObject> object = SceneObject::Create("notice", backdrop);
        UIRect::Of(*object).SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        words = object->AddComponent<Label>([](Label& label) {
            label.Size = 80;
            label.MinSize = 20;
            label.Wrap = true;
        });
    }
    words->SetText(text);
}

} // namespace kestrel::ui
