#include "commandline/state/output_names.h"

#include "base/text.h"
#include "catalog/entries.h"
#include "commandline/state/target_type.h"
#include "platform/files.h"
#include "platform/name_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tovicut {
namespace {

/// One text for all the ways to a file, which need not exist yet.
QString identityOf(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.dir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(path) : folder + '/' + file.fileName();
}

bool willWrite(const batchObject& job)
{
    return job.plan && (job.IsConverting || job.status == JobStatus::Queued || job.status == JobStatus::Encoding);
}

} // namespace

OutputNames::OutputNames(const batchObject& job, std::span<const JobPtr> BatchList)
{
    for (const JobPtr& other : BatchList) {
        if (other.get() == &job || !willWrite(*other))
            continue;
        for (const QString& output : other->plan->outputs()) {
            const QString name = nameTextOf(output);
            m_planned.insert(QFileInfo(name).fileName(), name);
        }
    }
}

QString OutputNames::claim(const QString& stem, const QString& extension)
{
    // A source's name may already fill the bytes of a file's name, and its output's number or extension would not fit.
    QString name = firstFreeName(
        stem, extension, [this](const QString& candidate) { return isNameOnDisk(candidate) || isPlanned(candidate); },
        LongStem::Shortened);
    m_planned.insert(QFileInfo(name).fileName(), name);
    return pathFromNameText(name);
}

bool OutputNames::isPlanned(const QString& path) const
{
    return std::ranges::any_of(m_planned.values(QFileInfo(path).fileName()),
                               [&](const QString& planned) { return identityOf(planned) == identityOf(path); });
}

QString MakeOutputFile(const batchObject& job, const Preferences& preferences, OutputNames& names)
{
    // Named after the bytes of the files, not after their stand-ins.
    const bool named = !job.outputFile.isEmpty();
    const QString baseName = QFileInfo(nameTextOf(named ? job.outputFile : job.sourcePath)).completeBaseName();

    QString folder = named ? QFileInfo(nameTextOf(job.outputFile)).absolutePath() : job.destinationPath;
    if (preferences.PrefOutputFolderSameAsSource || folder.isEmpty())
        folder = QFileInfo(nameTextOf(job.sourcePath)).absolutePath();

    // A target writes its own container, whatever the job's extension says.
    const auto target = ownTargetOf(job);
    return names.claim(QDir(folder).absolutePath() + '/' + baseName,
                       target ? target->extension : outputExtensionOf(job));
}

QString outputExtensionOf(const batchObject& job)
{
    const QString stored = QString(job.EncodeFileExtension).remove('/').remove(QChar::Null);
    // An older preset may hold an extension that its container has no more, as AVI had ".amv" and ".mtv": the muxer
    // of the container would write an AVI file under that name. A film is named by what is written in it.
    const catalog::Container* container = catalog::findContainer(job.EncodeContainer);
    if (container && job.EncodeVideoStreamsObjects && !container->extensions.isEmpty()
        && indexOfText(container->extensions, stored) < 0)
        return container->extensions.first();
    return stored;
}

QString stemOf(const QString& path)
{
    return path.chopped(QFileInfo(path).fileName().size()) + QFileInfo(path).completeBaseName();
}

QString siblingOf(const QString& path, const QString& name)
{
    return QFileInfo(path).dir().absoluteFilePath(name);
}

} // namespace tovicut
