#pragma once

#include "media/subtitle_export.h"
#include "model/batch_object.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace tovicut {

class PopupMenuAdv;
struct Preferences;

/// Writes subtitle streams of a job's source into files of their own. It deletes itself when it is closed, which also
/// ends an extraction that is under way.
class WindowExtractSubtitles : public QDialog {
    Q_OBJECT

public:
    WindowExtractSubtitles(const batchObject& job, const Preferences& preferences, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange();
    [[nodiscard]] SubtitleFormat format() const;
    void offerWhatTheStreamCanBecome();
    void askForFile();
    void extractUnlessRefused(const QString& file);
    void extract(const QString& file);
    void setBusy(bool isBusy);

    const Preferences& m_preferences;
    QString m_source;
    PopupMenuAdv* m_streams;
    PopupMenuAdv* m_formats;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QPushButton* m_extract;
};

} // namespace tovicut
