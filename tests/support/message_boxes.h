#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace tovicut {

/// The message or question that is on screen, or null.
inline QMessageBox* shownMessageBox()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

/// Its main text; empty when none is on screen.
inline QString shownMessage()
{
    const QMessageBox* box = shownMessageBox();
    return box ? box->text() : QString();
}

/// Clicks the button with this caption in a window. False when there is no such window or button.
[[nodiscard]] inline bool clickButton(const QWidget* window, const QString& caption)
{
    if (!window)
        return false;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A button that is drawn outside its window cannot be clicked, whatever it would do.
        const bool onScreen = window->rect().contains(button->mapTo(window, button->rect().center()));
        if (button->isVisibleTo(window) && onScreen
            && (button->text().remove('&') == caption || button->accessibleName() == caption)) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace tovicut
