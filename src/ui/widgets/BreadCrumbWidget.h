#pragma once

#include "engine/scene/SceneObject.h"

#include <functional>

namespace kestrel::ui {

/// A small marker on a button that tells the player that something new waits behind it. It asks its question only
/// when it is told to update, so that a screen decides how often the services are asked.
class BreadCrumbWidget final : public Component {
public:
    /// Stores the question; shows or hides nothing yet.
    void Init(std::function<bool()> showBreadCrumb) { _showBreadCrumb = std::move(showBreadCrumb); }
    /// The marker shows exactly when a question is stored and answers yes.
    void UpdateBreadCrumb();
    [[nodiscard]] bool IsShowing() const { return _breadCrumbObject && _breadCrumbObject->ActiveSelf(); }

    KESTREL_FIELDS(_breadCrumbObject)

private:
    Ref<SceneObject> _breadCrumbObject;
    std::function<bool()> _showBreadCrumb;
};

} // namespace kestrel::ui
