/*
 * Builds message boxes that free themselves, and opens them without waiting for an answer. Notices
 * and questions share one builder and one way of opening, and the result comes back later through
 * the box's `finished` signal. Buttons and connections are therefore set up before the box is
 * opened.
 */
#include "controls/messages.h"

#include "controls/pictures.h"
#include "controls/theme.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace tovicut {
namespace {

QMessageBox* makeBox(QWidget* parent, const UserMessage& message, Picture picture)
{
    auto* box = new QMessageBox(parent);
    // The callers drop their pointer once the box is open, so it has to delete itself.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle("Tovicut");
    box->setIconPixmap(pixmapOf(picture, {48, 48}, box->devicePixelRatioF()));
    box->setText(message.text);
    box->setInformativeText(message.explanation);

    // The box's own text format does not reach the label of the explanation.
    box->setTextFormat(Qt::PlainText);
    for (QLabel* label : box->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        // The message is bold only where an explanation follows, to set the two apart.
        if (!message.explanation.isEmpty() && label->text() == message.text)
            label->setFont(fontOfSize(13, QFont::Bold));
    }
    return box;
}

} // namespace

void openInFront(QDialog& dialog)
{
    // The null check is needed because `activeWindow()` returns null while none of the program's
    // windows has the focus.
    const auto floats = [&dialog](const QWidget* window) {
        return window && window != &dialog && window->isVisible()
               && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // A window manager puts a window that opens while another has the focus behind that one, but keeps a dialog above
    // the window that it belongs to: the one with the focus, where that floats.
    const QWidgetList windows = QWidgetList{QApplication::activeWindow()} + QApplication::topLevelWidgets();
    if (const auto floating = std::ranges::find_if(windows, floats); floating != windows.end()) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        // Asking for the id creates the native window. Before that, `windowHandle()` would be
        // null.
        dialog.winId();
        dialog.windowHandle()->setTransientParent((*floating)->windowHandle());
    }
    dialog.open();
}

void showMessage(QWidget* parent, const UserMessage& message, std::function<void()> dismissed)
{
    QMessageBox* box = makeBox(parent, message, Picture::Notice);
    box->setDefaultButton(box->addButton(QMessageBox::Ok));
    // Calling an empty std::function throws, so it is not connected.
    if (dismissed)
        QObject::connect(box, &QDialog::finished, box, std::move(dismissed));
    openInFront(*box);
}

void ask(QWidget* parent, const Question& question, std::function<void(const QString&)> answered)
{
    QMessageBox* box = makeBox(parent, question.message, Picture::Question);
    QList<QAbstractButton*> buttons;
    for (const QString& answer : question.answers) {
        QPushButton* button = box->addButton(answer, QMessageBox::AcceptRole);
        if (buttons.isEmpty())
            box->setDefaultButton(button);
        buttons << button;
    }
    // With the answers Save and Discard and the cancel text Cancel, `indexOf` gives -1 and `value`
    // gives null, so a third button is added. Were the cancel text Discard, that button would
    // serve Escape too.
    QAbstractButton* cancel = buttons.value(question.answers.indexOf(question.cancel));
    box->setEscapeButton(cancel ? cancel : box->addButton(question.cancel, QMessageBox::RejectRole));

    // A button outside the list has index -1, for which `value` falls back to the cancel text.
    QObject::connect(box, &QDialog::finished, box, [box, buttons, question, answered = std::move(answered)] {
        answered(question.answers.value(buttons.indexOf(box->clickedButton()), question.cancel));
    });
    openInFront(*box);
}

} // namespace tovicut
