#pragma once

#include "model/batch.h"
#include "tools/merge/batch_summary.h"
#include "tools/run_panel.h"

#include <functional>
#include <optional>

class QLabel;

namespace tovicut {

/// A panel that makes one file from the sources of all jobs. It begins with their summary.
class JoiningPanel : public RunPanel {
    Q_OBJECT

public:
    /// Selects the first job, sets it up for the run, and makes the panel ready to be shown.
    void open();

protected:
    struct NameRequest {
        QString title;
        QString prompt;
        QString suffix;    ///< Takes the place of the source's extension in the proposed name
        QString extension; ///< Of the file to be written; empty for the lead job's
    };

    JoiningPanel(const Workspace& workspace, RunKind kind, const QString& filesCaption, QWidget* parent);

    virtual void prepare(const JobPtr& lead) = 0;
    /// Chooses the options that suit the sources.
    virtual void preselect(const BatchSummary& summary) = 0;

    /// Takes back what `prepare` and the choices since did to the first job and to the defaults for new jobs.
    void cancel() override;

    /// `chosen` receives the path as the user typed it, which still lacks its extension.
    /// `path` has the request's extension, whatever the user typed.
    void askForName(const NameRequest& request, std::function<void(const JobPtr& lead, const QString& path)> chosen);

    /// Tells what the sources have in common and what the lead job's format makes of them.
    void showSummary();

private:
    QLabel* addSummaryRow(const QString& caption, const char* name);

    QLabel* m_files;
    QLabel* m_videoCodec;
    QLabel* m_resolution;
    QLabel* m_frameRate;
    QLabel* m_audioCodec;

    struct Before {
        WeakJobPtr lead;
        JobSettings settings;
        NewJobDefaults defaults;
    };
    std::optional<Before> m_before;
};

} // namespace tovicut
