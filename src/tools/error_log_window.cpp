/*
 * Shows the output of failed runs in one console view, and moves to its end when the window is
 * shown and whenever output is added.
 */
#include "tools/error_log_window.h"

#include "tools/console_view.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tovicut {

WindowProtection::WindowProtection(const QString& output, QWidget* parent)
    : QDialog(parent), m_log(new ConsoleView(output))
{
    setWindowTitle("FFmpeg Error Log");
    // Set before the window is first shown, because changing a flag hides a window that is already
    // visible.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);

    m_log->setObjectName("ffmpegErrorTxt");
    m_log->setFrameShape(QFrame::StyledPanel);

    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_log);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(518, 286);
}

void WindowProtection::addOutput(const QString& output)
{
    // The line breaks set this run apart from the one before. `showEnd` then puts the gathered
    // text in at once, so the view moves to the new end and not to the old one.
    m_log->addText("\n\n" + output);
    m_log->showEnd();
}

void WindowProtection::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);

    // ffmpeg gives its reason last, after a screenful of build options.
    m_log->showEnd();
}

} // namespace tovicut
