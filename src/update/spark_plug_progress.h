#pragma once

#include "update/update_window.h"

class QProgressBar;

namespace tovicut {

enum class DisplayMode { Checking, Downloading, Extracting, ReadyToInstall, Installing };

/// Shows how far a check or an update has come. `rejected` tells that the user has cancelled it.
class SparkPlugProgress : public UpdateWindow {
    Q_OBJECT

public:
    SparkPlugProgress();

    /// The window is painted when this returns, so the mode's work may hold up the event loop for a moment.
    void ShowWithMode(DisplayMode mode);

    /// The bar stays busy unless `total` is positive.
    void showAmounts(qint64 received, qint64 total);

signals:
    void installRequested();

private:
    DisplayMode m_mode = DisplayMode::Checking;
    QProgressBar* m_bar;
    QLabel* m_status;
    QPushButton* m_button;
};

} // namespace tovicut
