/*
 * Puts a command line into an editable console view and reports the outcome through a callback.
 * "Use" accepts and "Quit" rejects the dialog; both end in the finished signal, where the one
 * handler passes on the text or nullopt.
 */
#include "tools/command_line_editor.h"

#include "controls/theme.h"
#include "tools/console_view.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tovicut {

WindowFFMPGLineEdit::WindowFFMPGLineEdit(const QString& line, std::function<void(const std::optional<QString>&)> answer,
                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("FFmpeg Command Line");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    applyDarkLook(this);

    auto* editor = new ConsoleView(line);
    editor->setObjectName("FFmpegCommandLineText");
    editor->setReadOnly(false);
    editor->setUndoRedoEnabled(true);
    // Tab moves on to the buttons instead of typing a tab into the command.
    editor->setTabChangesFocus(true);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 10, 12, 10);
    buttons->setSpacing(8);
    const auto addButton = [this, buttons](const QString& caption, auto action) {
        auto* button = new QPushButton(caption);
        // Keeps Enter from pressing a button through QDialog's default button handling.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    };
    addButton("Quit", &QDialog::reject);
    buttons->addStretch();
    // Captures a copy of line, because the click comes after the constructor's reference parameter
    // may have ended.
    addButton("Restore", [editor, line] { editor->setPlainText(line); });
    addButton("Use", &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(editor);
    layout->addLayout(buttons);
    setMinimumSize(400, 150);
    resize(746, 316);
    editor->setFocus();

    connect(this, &QDialog::finished, this, [editor, answer = std::move(answer)](int result) {
        answer(result == Accepted ? std::optional(editor->text()) : std::nullopt);
    });
}

} // namespace tovicut
