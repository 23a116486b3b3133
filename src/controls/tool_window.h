#pragma once

#include <QPoint>

#include <optional>

class QWidget;

namespace tovicut {

/// Shows a floating window in front of the others: at `position`, else where it was last, and at first over the middle
/// of its parent. A window manager would choose any free corner.
void presentToolWindow(QWidget* window, std::optional<QPoint> position = {});

} // namespace tovicut
