/*
 * Shows or hides the marker; without a marker, the question is never asked.
 */
#include "ui/widgets/BreadCrumbWidget.h"

namespace kestrel::ui {

void BreadCrumbWidget::UpdateBreadCrumb() {
    if (_breadCrumbObject) {
        _breadCrumbObject->SetActive(_showBreadCrumb && _showBreadCrumb());
    }
}

} // namespace kestrel::ui
