/*
 * Brings a window to the front, and chooses a place for it only if it is hidden, so a visible one
 * stays where the user has it.
 */
#include "controls/tool_window.h"

#include <QGuiApplication>
#include <QWidget>

namespace tovicut {
namespace {

void place(QWidget* window, std::optional<QPoint> position)
{
    // The screen that it was last on may be gone.
    if (position && QGuiApplication::screenAt(*position)) {
        window->move(*position);
    } else if (const QWidget* parent = window->parentWidget(); parent && !window->testAttribute(Qt::WA_Moved)) {
        // Centring needs the final size, so a window never given one is fitted to its contents
        // first. WA_Moved marks a window that has had a position, which it then keeps.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        window->move(parent->mapToGlobal(parent->rect().center()) - window->rect().center());
    }
}

} // namespace

void presentToolWindow(QWidget* window, std::optional<QPoint> position)
{
    if (!window->isVisible())
        place(window, position);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tovicut
