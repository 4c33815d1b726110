#pragma once
// The rows of the box contents screen: a set of rewards with its chance, a currency reward with its amount, and the
// portrait of a rider or board that the set can unlock.

#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

class MysteryRewardWidget final : public Component {
public:
    struct WidgetContext {
        std::string Name;
        std::shared_ptr<Sprite> Icon;
        std::string Amount;        ///< One amount, or "min-max".
        std::string SeparatorText; ///< What joins it to the next row; empty for none.
    };

    void SetContext(const WidgetContext& context);

    KESTREL_FIELDS(_icon, _name, _amount)

private:
    Ref<Image> _icon;
    Ref<Label> _name;
    Ref<Label> _amount;
};

class MysteryRewardPortraitWidget final : public Component {
public:
    struct WidgetContext {
        std::string Name; ///< May be empty.
        std::shared_ptr<Sprite> Sprite;
        bool IsUnlocked = false; ///< Owned already: faded, and ticked.
    };

    Color FadeOutColor{1, 1, 1, 0.4f};
    Color SolidColor{1, 1, 1, 1};

    void SetContext(const WidgetContext& context);
    [[nodiscard]] bool IsTicked() const;

    KESTREL_FIELDS(_name, _icon, _checkmark, FadeOutColor, SolidColor)

private:
    Ref<Label> _name;
    Ref<Image> _icon;
    Ref<Image> _checkmark;
};

/// One set of a box, with its chance. A set of chance 0 is hidden.
class MysteryRewardSetWidget final : public Component {
public:
    struct WidgetContext {
        int Probability = 0; ///< In percent.
        std::vector<MysteryRewardPortraitWidget::WidgetContext> UnlockRewards;
        std::vector<MysteryRewardWidget::WidgetContext> CurrencyRewards;
        [[nodiscard]] bool IsActive() const { return Probability > 0; }
    };

    void SetContext(const WidgetContext& context);

    KESTREL_FIELDS(_probabilityText, _rewardsContainer, _portraitsContainer, _mysteryRewardPortraitWidgetTemplate,
                   _mysteryRewardWidgetTemplate, _separatorTemplate)

private:
    Ref<Label> _probabilityText;
    Ref<SceneObject> _rewardsContainer;   ///< The currency rows and their separators, in order.
    Ref<SceneObject> _portraitsContainer; ///< The portraits, which always follow the rows.
    Ref<MysteryRewardPortraitWidget> _mysteryRewardPortraitWidgetTemplate;
    Ref<MysteryRewardWidget> _mysteryRewardWidgetTemplate;
    Ref<Label> _separatorTemplate;
};

} // namespace kestrel::ui
