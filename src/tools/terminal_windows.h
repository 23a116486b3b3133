#pragma once

#include "model/batch_object.h"

#include <QObject>
#include <QPointer>

#include <map>

class QWidget;

namespace tovicut {

class Batch;
class TerminalWindow;

/// The terminal window of every job: built when it is first asked for, and gone when its job is removed.
class TerminalWindows : public QObject {
    Q_OBJECT

public:
    /// The windows float above `owner`, and it is this object's parent too.
    TerminalWindows(const Batch& batch, QWidget* owner);

    TerminalWindow* show(const JobPtr& job);

    /// A run that makes the file `output` has started, and the job's window takes that name.
    void nameAfter(const JobPtr& job, const QString& output);
    /// The job's `EncodeTerminalOutput` has grown by `text`.
    void addText(const JobPtr& job, const QString& text);
    /// The job's `EncodeTerminalOutput` has been emptied or replaced.
    void reload(const JobPtr& job);

private:
    struct Terminal {
        QString title;
        QPointer<TerminalWindow> window;
    };

    [[nodiscard]] TerminalWindow* windowOf(const JobPtr& job) const;
    void forget(const JobPtr& job);

    QWidget* m_owner;
    std::map<WeakJobPtr, Terminal, std::owner_less<>> m_terminals;
};

} // namespace tovicut
