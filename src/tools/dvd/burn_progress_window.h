#pragma once

#include "platform/opened_file.h"
#include "tools/dvd/disc_recorder.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tovicut {

class ConsoleView;

/// Burns an image and shows how that goes. It cannot be closed before the end, and deletes itself when it is.
class BurnProgressWindow : public QDialog {
    Q_OBJECT

public:
    BurnProgressWindow(const BurnRequest& request, QWidget* parent);

    [[nodiscard]] bool isBurning() const { return m_isBurning; }

    /// While the burn lasts, this offers to stop it.
    void reject() override;

signals:
    void burnt();

private:
    void arrange();
    void showProgress(QStringView line);
    void showEnd(const ProcessResult& result);

    BurnRequest m_request;
    /// Held open from the start: the image may lie in a folder that others can write, and xorriso reads what was
    /// chosen, whatever is put at its name meanwhile.
    OpenedFile m_image;
    ChildProcess* m_recorder;
    QLabel* m_status;
    QProgressBar* m_bar;
    ConsoleView* m_log;
    QPushButton* m_button;
    bool m_isBurning = true;
    bool m_wasStopped = false;
};

} // namespace tovicut
