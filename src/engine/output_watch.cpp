/*
 * Stamps each file by size and modification time before the run and again when asked; an absent
 * file has no stamp.
 */
#include "engine/output_watch.h"

#include <QFileInfo>

namespace tovicut {

void OutputWatch::watch(const QStringList& files)
{
    // An entry already there stays, so watching a file twice keeps its first stamp.
    for (const QString& file : files)
        m_before.try_emplace(file, stampOf(file));
}

QStringList OutputWatch::writtenFiles() const
{
    QStringList written;
    for (const auto& [file, before] : m_before) {
        // A file that is gone now does not count as written.
        if (const auto now = stampOf(file); now && now != before)
            written << file;
    }
    return written;
}

std::optional<OutputWatch::Stamp> OutputWatch::stampOf(const QString& file)
{
    const QFileInfo info(file);
    return info.isFile() ? std::optional(Stamp{info.size(), info.lastModified()}) : std::nullopt;
}

} // namespace tovicut
