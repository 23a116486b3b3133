#pragma once

#include "base/user_message.h"

#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Both calls return at once and show their texts as plain text, in a QMessageBox that blocks only the window of
// `parent`, which may be null. When `parent` is destroyed first, the box goes with it and nothing is called.

namespace tovicut {

/// `dismissed` is called when the user has closed the box.
void showMessage(QWidget* parent, const UserMessage& message, std::function<void()> dismissed = {});

struct Question {
    UserMessage message;
    QStringList answers;       ///< One button for each. Return chooses the first.
    QString cancel = "Cancel"; ///< What Escape and closing the box choose: one of the answers, or one more button
};

/// `answered` receives the caption of the chosen button, be it one of the answers or `cancel`.
void ask(QWidget* parent, const Question& question, std::function<void(const QString& answer)> answered);

/// Opens a dialog as `QDialog::open` does, in front of the program's other windows. Where one of them floats above all
/// others, as the error log does, so does the dialog, which would otherwise open behind it while it holds the window
/// under it.
void openInFront(QDialog& dialog);

} // namespace tovicut
