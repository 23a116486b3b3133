#include "tools/dvd/burn_progress_window.h"

#include "controls/eliding_label.h"
#include "controls/messages.h"
#include "controls/theme.h"
#include "platform/held_folder.h"
#include "tools/console_view.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace tovicut {
namespace {

/// A drive has to empty its buffer and release the disc before xorriso can end.
constexpr std::chrono::minutes timeToStop(2);

/// The image as it was chosen: in its folder reached without following anyone else's link, since others may swap the
/// folder for a link to one of this user's.
OpenedFile openImage(const QString& image)
{
    const QFileInfo file(image);
    const int folder = openFolderAsChosen(QFile::encodeName(file.absolutePath()));
    if (folder < 0)
        return {};
    OpenedFile opened = OpenedFile::regular(folder, QFile::encodeName(file.fileName()));
    ::close(folder);
    return opened;
}

/// The request with its image named through what holds it open; with no image where it is no regular file.
BurnRequest throughDescriptor(BurnRequest request, const OpenedFile& image)
{
    const std::optional<QByteArray> reach = image.isValid() ? reachOfDescriptor(image.descriptor()) : std::nullopt;
    request.image = reach ? QFile::decodeName(*reach) : QString();
    return request;
}

} // namespace

BurnProgressWindow::BurnProgressWindow(const BurnRequest& request, QWidget* parent)
    : QDialog(parent),
      m_request(request),
      m_image(openImage(request.image)),
      m_recorder(new ChildProcess(burnCommand(throughDescriptor(request, m_image)), this)),
      m_status(new ElidingLabel("Burning \"" + QFileInfo(request.image).fileName() + "\"...")),
      m_bar(new QProgressBar),
      m_log(new ConsoleView),
      m_button(new QPushButton("Stop"))
{
    setWindowTitle("Burn DVD");
    setAttribute(Qt::WA_DeleteOnClose);
    arrange();

    connect(m_button, &QPushButton::clicked, this, &BurnProgressWindow::reject);
    connect(m_recorder, &ChildProcess::textReceived, m_log, &ConsoleView::addText);
    connect(m_recorder, &ChildProcess::lineReceived, this, &BurnProgressWindow::showProgress);
    connect(m_recorder, &ChildProcess::finished, this, &BurnProgressWindow::showEnd);
    // A pipe or a link at the image's name is nothing to burn, and xorriso would burn no track as a success.
    if (!m_image.isValid() || !reachOfDescriptor(m_image.descriptor())) {
        const ProcessResult refused{.ending = ProcessResult::Ending::NotStarted,
                                    .problem = QString("%1 is no file that can be read.\n").arg(request.image)};
        QTimer::singleShot(0, this, [this, refused] { showEnd(refused); });
        return;
    }
    m_recorder->start();
    m_recorder->closeInput();
}

void BurnProgressWindow::arrange()
{
    m_status->setObjectName("BurnStatus");
    m_status->setFont(fontOfSize(13, QFont::Bold));
    m_bar->setTextVisible(false);
    m_bar->setValue(0);
    m_log->setFrameShape(QFrame::StyledPanel);
    m_log->hide();
    m_button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(480);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addWidget(m_log);
    layout->addWidget(m_button, 0, Qt::AlignRight);
}

void BurnProgressWindow::reject()
{
    if (!m_isBurning) {
        QDialog::reject();
        return;
    }

    const Question question{{"Stop burning?", "A disc that is left unfinished may be unusable."}, {"Stop"}, "Continue"};
    ask(this, question, [this](const QString& answer) {
        if (answer != "Stop" || !m_isBurning)
            return;
        m_wasStopped = true;
        m_status->setText("Stopping...");
        m_button->setEnabled(false);
        m_recorder->stop({}, timeToStop);
    });
}

void BurnProgressWindow::showProgress(QStringView line)
{
    if (const std::optional<int> percent = burntPercent(line.toString()))
        m_bar->setValue(*percent);
}

void BurnProgressWindow::showEnd(const ProcessResult& result)
{
    m_isBurning = false;
    m_button->setText("Close");
    m_button->setEnabled(true);

    if (m_wasStopped) {
        m_status->setText("Burning was stopped. The image has been kept.");
    } else if (result.succeeded()) {
        m_status->setText(m_request.testOnly ? "The test burn has succeeded." : "The disc is ready.");
        m_bar->setValue(m_bar->maximum());
        emit burnt();
    } else {
        m_status->setText("xorriso could not burn the disc. The image has been kept.");
        m_bar->hide();
        m_log->addText(result.problem);
        m_log->show();
        m_log->showEnd();
    }
}

} // namespace tovicut
