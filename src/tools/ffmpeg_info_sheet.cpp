/*
 * Builds a window-modal sheet from a heading, the given text in a ConsoleView and a default OK
 * button; OK and Ctrl+W both end it through accept().
 */
#include "tools/ffmpeg_info_sheet.h"

#include "controls/theme.h"
#include "tools/console_view.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tovicut {

FFmpegInfoSheet::FFmpegInfoSheet(const QString& text, QWidget* parent) : QDialog(parent)
{
    // Closing frees the sheet, so it has to be made with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(600, 355);

    auto* heading = new QLabel("FFmpeg Binary Information");
    heading->setFont(fontOfSize(14, QFont::Bold));

    auto* screen = new ConsoleView(text);
    screen->setObjectName("FFmpegInfoScreen");
    screen->setFrameShape(QFrame::StyledPanel);

    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addWidget(screen);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void FFmpegInfoSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed here, as QDialog would reject the sheet on it. Other keys go on to
    // QDialog, where Return presses OK.
    if (event->keyCombination() == (Qt::CTRL | Qt::Key_W))
        accept();
    else if (!event->matches(QKeySequence::Cancel))
        QDialog::keyPressEvent(event);
}

} // namespace tovicut
