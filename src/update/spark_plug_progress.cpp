/*
 * Shows the stages of a check or an update in one small window that is reused for all of them.
 * `ShowWithMode` sets the headline, bar and button for a stage, and `showAmounts` then fills in
 * the figures of a download. The single button either cancels or asks for the installation,
 * depending on the stored mode.
 */
#include "update/spark_plug_progress.h"

#include "controls/eliding_label.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int barSteps = 1000;

QString headlineOf(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Checking: return "Checking for updates...";
    case DisplayMode::Downloading: return "Downloading update...";
    case DisplayMode::Extracting: return "Extracting update...";
    case DisplayMode::ReadyToInstall: return "Ready to Install";
    case DisplayMode::Installing: return "Installing update...";
    }
    return {};
}

QString megabytes(qint64 bytes)
{
    // An unknown total of -1 gives "0.0 MB"; 1572864 bytes give "1.5 MB".
    return QString::number(static_cast<double>(std::max<qint64>(bytes, 0)) / (1024 * 1024), 'f', 1) + " MB";
}

} // namespace

SparkPlugProgress::SparkPlugProgress() : m_bar(new QProgressBar), m_status(new ElidingLabel), m_button(new QPushButton)
{
    setWindowTitle("Tovicut");
    setFixedSize(384, 107);
    m_bar->setTextVisible(false);
    m_button->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(m_status, 1);
    row->addWidget(m_button);
    column().addWidget(m_bar);
    column().addLayout(row);

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_mode == DisplayMode::ReadyToInstall)
            emit installRequested();
        else
            reject();
    });
}

void SparkPlugProgress::ShowWithMode(DisplayMode mode)
{
    m_mode = mode;
    const bool isReady = mode == DisplayMode::ReadyToInstall;
    setHeadline(headlineOf(mode));
    m_status->clear();
    // A maximum of 0 makes the bar show a busy state; when ready, it stands full at 1000 of 1000.
    m_bar->setMaximum(isReady ? barSteps : 0);
    m_bar->setValue(m_bar->maximum());
    m_button->setText(isReady ? "Install and Relaunch" : "Cancel");
    m_button->setDefault(isReady);
    m_button->setEnabled(mode != DisplayMode::Extracting && mode != DisplayMode::Installing);

    // A download that ends must not take the keyboard from the window in which the user has gone on working.
    if (!isVisible())
        present();
    layout()->activate();
    // `repaint` draws at once, where `update` would wait for the event loop that the caller may be
    // about to block.
    repaint();
}

void SparkPlugProgress::showAmounts(qint64 received, qint64 total)
{
    m_status->setText(megabytes(received) + " of " + megabytes(total));
    m_bar->setMaximum(total > 0 ? barSteps : 0);
    // Scaling keeps large byte counts within the bar's `int` range: 30 MB of 120 MB gives 250. The
    // product comes first, since the quotient alone would round down to 0.
    m_bar->setValue(total > 0 ? static_cast<int>(received * barSteps / total) : 0);
}

} // namespace tovicut
