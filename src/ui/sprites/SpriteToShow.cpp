#include "ui/sprites/SpriteToShow.h"

#include "core/logging/Logs.h"
#include "engine/base/Format.h"
#include "engine/base/Strings.h"
#include "engine/scene/SceneObject.h"

#include <set>

namespace kestrel::ui {
namespace {

/// The failures already told of in this game.
struct ReportedSprites {
    std::set<std::string> Problems;
};

} // namespace

std::shared_ptr<Sprite> SpriteToShow(const Graphic& graphic, const AssetRef& reference, std::string_view subject) {
    const std::string where = graphic.Object().Path();
    std::string problem;
    if (!reference) {
        problem = Format("{0} has no sprite to show for {1}: it draws a plain rectangle", where, subject);
    } else {
        try {
            if (std::shared_ptr<Sprite> sprite = PerGame<Assets>().Load<Sprite>(reference.Address)) {
                return sprite;
            }
        } catch (const ContentException& error) {
            problem = Format(" ({0})", error.what());
        }
        problem = Format("{0} cannot show the sprite {1} for {2}{3}: it draws a plain rectangle", where,
                         Strings::Quote(reference.Address), subject, problem);
    }
    // A widget asks again each time that it is shown, and one line says all that a repetition would.
    if (PerGame<ReportedSprites>().Problems.insert(problem).second) {
        Logs::UI().Error(problem);
    }
    return nullptr;
}

} // namespace kestrel::ui
