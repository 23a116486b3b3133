#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tovicut {

/// Calls `write` at once when nothing has that name, and else only after the user has agreed to lose the file.
void askBeforeReplacing(QWidget* parent, const QString& path, std::function<void()> write);

} // namespace tovicut
