#pragma once

#include "engine/line_reviewer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <utility>

class QWidget;

namespace tovicut {

class WindowProtection;

/// The command-line editor and the error log of a failed run take turns. The editor is modal, so a log that opened
/// under it could not be closed before it was answered; a log waits for the editor, and the next review waits for the
/// log. A failure while a log is open adds its output to that log.
class RunDialogs : public QObject {
    Q_OBJECT

public:
    explicit RunDialogs(QWidget* window);

    void review(const QString& line, ReviewAnswer answer);
    void showErrorLog(const QString& output);

private:
    void openEditor(const QString& line, ReviewAnswer answer);
    void openLog(const QString& output);

    QWidget* m_window;
    /// A QObject alone: it is still set while the editor is destroyed, and by then is no dialog.
    QPointer<QObject> m_editor;
    QPointer<WindowProtection> m_log;
    QStringList m_waitingOutputs;
    std::optional<std::pair<QString, ReviewAnswer>> m_waitingReview;
};

} // namespace tovicut
