#include "tools/run_dialogs.h"

#include "tools/command_line_editor.h"
#include "tools/error_log_window.h"

namespace tovicut {

RunDialogs::RunDialogs(QWidget* window) : QObject(window), m_window(window) {}

void RunDialogs::review(const QString& line, ReviewAnswer answer)
{
    if (m_log)
        m_waitingReview.emplace(line, std::move(answer));
    else
        openEditor(line, std::move(answer));
}

void RunDialogs::showErrorLog(const QString& output)
{
    if (m_log) {
        m_log->addOutput(output);
        m_log->raise();
    } else if (m_editor) {
        m_waitingOutputs << output;
    } else {
        openLog(output);
    }
}

void RunDialogs::openEditor(const QString& line, ReviewAnswer answer)
{
    auto* editor = new WindowFFMPGLineEdit(line, std::move(answer), m_window);
    m_editor = editor;
    // Its answer may already have opened the next one, which the outputs wait for in turn. A widget tells of its end
    // while its guards still hold it.
    connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
        if (m_editor == gone)
            m_editor.clear();
        if (!m_editor && !m_waitingOutputs.isEmpty())
            openLog(std::exchange(m_waitingOutputs, {}).join("\n\n"));
    });
    editor->show();
}

void RunDialogs::openLog(const QString& output)
{
    auto* log = new WindowProtection(output, m_window);
    m_log = log;
    connect(log, &QDialog::finished, this, [this] {
        m_log = nullptr;
        if (auto waiting = std::exchange(m_waitingReview, std::nullopt))
            openEditor(waiting->first, std::move(waiting->second));
    });
    log->show();
}

} // namespace tovicut
