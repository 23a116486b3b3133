/*
 * Shows a job's console output under a bar with Save, Print, Clear and a tracking switch. The text
 * comes in two ways: `reload` takes the whole of the job's `EncodeTerminalOutput`, while `addText`
 * adds to the screen alone and leaves the job's copy to the caller. Save and Print work from the
 * screen's text, whereas Clear empties the job's copy and then reloads. The job is held weakly, so
 * the window can still be used after the job is gone.
 */
#include "tools/terminal_window.h"

#include "controls/messages.h"
#include "controls/picture_button.h"
#include "controls/theme.h"
#include "platform/files.h"
#include "tools/console_view.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

namespace tovicut {
namespace {

constexpr int printedPointSize = 8;

QAbstractButton* makeTrackingSwitch()
{
    auto* button = new PictureButton(Picture::HUD2toolsswitchRightN2x, "Track progress");
    button->setIconSize({37, 16});
    button->setCheckable(true);
    // The switch is turned on before the handler is connected, so the picture given to the
    // constructor has to be the one for "on".
    button->setChecked(true);
    QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) {
        button->setPicture(on ? Picture::HUD2toolsswitchRightN2x : Picture::HUD2toolsswitchLeftN2x);
    });
    return button;
}

} // namespace

// `job` must not be null, since its output is read while the members are set up.
TerminalWindow::TerminalWindow(const JobPtr& job, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_job(job),
      m_screen(new ConsoleView(job->EncodeTerminalOutput)),
      m_tracking(makeTrackingSwitch())
{
    setWindowTitle("Terminal FFmpeg Output");
    applyDarkLook(this);
    m_screen->setObjectName("TerminalScreen");

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    bar->setSpacing(8);
    for (const auto& [caption, action] :
         {std::pair{"Save", &TerminalWindow::askWhereToSave}, std::pair{"Print", &TerminalWindow::askForPrinter},
          std::pair{"Clear", &TerminalWindow::clearOutput}}) {
        auto* button = new QPushButton(caption);
        connect(button, &QPushButton::clicked, this, action);
        bar->addWidget(button);
    }
    bar->addStretch();
    bar->addWidget(new QLabel("Track progress"));
    bar->addWidget(m_tracking);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_screen);
    setMinimumHeight(200);
    resize(600, 410);
    m_screen->setFocus();

    // Lines are wrapped only as they come into view, so the end moves more than once after new text.
    connect(m_screen->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TerminalWindow::trackEnd);
    // Turning the switch on jumps to the end at once, without waiting for new text. Turning it off
    // leaves the view where it is.
    connect(m_tracking, &QAbstractButton::toggled, this, &TerminalWindow::trackEnd);
    connect(m_screen, &ConsoleView::textShown, this, &TerminalWindow::trackEnd);
    trackEnd();
}

void TerminalWindow::reload()
{
    const JobPtr job = m_job.lock();
    // Once the job is gone, a reload empties the screen.
    m_screen->setText(job ? job->EncodeTerminalOutput : QString());
    trackEnd();
}

void TerminalWindow::addText(const QString& text)
{
    m_screen->addText(text);
}

void TerminalWindow::saveLog(const QString& path)
{
    if (!writeFileSafely(path, m_screen->text().toUtf8()))
        showMessage(this, {"The log file could not be created."});
}

void TerminalWindow::PrintText(QPrinter& printer) const
{
    // This works on a copy of the screen's font, so the print keeps the typeface but has its own
    // size, and the window is unchanged.
    QFont font = m_screen->font();
    font.setPointSize(printedPointSize);
    QTextDocument paper(m_screen->text());
    paper.setDefaultFont(font);

    // A document that has its page size is printed without page numbers.
    paper.documentLayout()->setPaintDevice(&printer);
    // The page is measured in printer pixels, so the layout needs the printer as its paint device
    // to measure the font in the same unit: 8 points are about 67 pixels at 600 dpi, but about 11
    // at 96.
    paper.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    paper.print(&printer);
}

bool TerminalWindow::isJobConverting() const
{
    const JobPtr job = m_job.lock();
    // A job that is gone counts as not converting, so the text left on the screen can still be
    // saved and printed.
    return job && job->IsConverting;
}

void TerminalWindow::askWhereToSave()
{
    if (isJobConverting())
        return;
    auto* dialog = new QFileDialog(this, "Save", QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    connect(dialog, &QFileDialog::fileSelected, this, &TerminalWindow::saveLog);
    openInFront(*dialog);
}

void TerminalWindow::askForPrinter()
{
    if (isJobConverting())
        return;
    auto* dialog = new QPrintDialog(this);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted)
            PrintText(*dialog->printer());
        // The printer belongs to the dialog, so the dialog has to last until `PrintText` has
        // returned. It is deleted here, whether the user accepted or not.
        dialog->deleteLater();
    });
    openInFront(*dialog);
}

void TerminalWindow::clearOutput()
{
    // The job's copy goes first, because `reload` would otherwise bring the text back. Without a
    // job, the reload alone empties the screen.
    if (const JobPtr job = m_job.lock())
        job->EncodeTerminalOutput.clear();
    reload();
}

void TerminalWindow::trackEnd()
{
    if (m_tracking->isChecked())
        m_screen->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
}

} // namespace tovicut
