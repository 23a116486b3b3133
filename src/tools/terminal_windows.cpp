/*
 * Maps each job to a title and a window, either of which can come first. A title given before
 * there is a window is kept and put on when `show` builds it. Text for a job without a window is
 * passed over, as a new window starts from the job's whole output.
 */
#include "tools/terminal_windows.h"

#include "controls/tool_window.h"
#include "model/batch.h"
#include "tools/terminal_window.h"

#include <QFileInfo>

namespace tovicut {

TerminalWindows::TerminalWindows(const Batch& batch, QWidget* owner) : QObject(owner), m_owner(owner)
{
    connect(&batch, &Batch::jobRemoved, this, &TerminalWindows::forget);
}

TerminalWindow* TerminalWindows::show(const JobPtr& job)
{
    if (!job)
        return nullptr;

    // The first request creates an empty entry. The guarded pointer is also null after its window
    // has been destroyed, and then a new one is built with the stored title.
    auto& [title, window] = m_terminals[job];
    if (!window) {
        window = new TerminalWindow(job, m_owner);
        if (!title.isEmpty())
            window->setWindowTitle(title);
    }
    presentToolWindow(window);
    return window;
}

void TerminalWindows::nameAfter(const JobPtr& job, const QString& output)
{
    auto& [title, window] = m_terminals[job];
    title = QFileInfo(output).fileName();
    // "/tmp/out.mkv" gives "out.mkv". A path that ends in a slash gives an empty name, and an open
    // window then keeps the title it has.
    if (window && !title.isEmpty())
        window->setWindowTitle(title);
}

void TerminalWindows::addText(const JobPtr& job, const QString& text)
{
    if (TerminalWindow* window = windowOf(job))
        window->addText(text);
}

void TerminalWindows::reload(const JobPtr& job)
{
    if (TerminalWindow* window = windowOf(job))
        window->reload();
}

TerminalWindow* TerminalWindows::windowOf(const JobPtr& job) const
{
    const auto found = m_terminals.find(job);
    return found == m_terminals.end() ? nullptr : found->second.window.data();
}

void TerminalWindows::forget(const JobPtr& job)
{
    // The window is found through the entry, so it has to go before the entry is erased. Without a
    // window this deletes null, which does nothing.
    delete windowOf(job);
    m_terminals.erase(job);
}

} // namespace tovicut
