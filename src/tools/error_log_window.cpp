#include "tools/error_log_window.h"

#include "tools/console_view.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tovicut {

WindowProtection::WindowProtection(const QString& output, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("FFmpeg Error Log");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* log = new ConsoleView(output);
    log->setObjectName("ffmpegErrorTxt");
    log->setFrameShape(QFrame::StyledPanel);
    // ffmpeg gives its reason last, after a screenful of build options.
    log->moveCursor(QTextCursor::End);

    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(log);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(518, 286);
}

} // namespace tovicut
