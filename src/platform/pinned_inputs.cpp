#include "platform/pinned_inputs.h"

#include "base/command_words.h"
#include "platform/held_folder.h"
#include "platform/private_folder.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tovicut {
namespace {

/// The folder of the children's stand-ins, shared by all that live at once and gone with the last, so that nothing is
/// left behind while no child runs: a link in it leads to what a child holds open, so no one else may put a name there.
std::shared_ptr<const PrivateFolder> standInFolder()
{
    static std::weak_ptr<const PrivateFolder> shared;
    std::shared_ptr<const PrivateFolder> folder = shared.lock();
    if (!folder || !QFileInfo(folder->path()).isDir()) {
        folder = std::make_shared<const PrivateFolder>();
        shared = folder;
    }
    return folder;
}

/// A name for the stand-ins of one source, unique in the program's life.
QString freshFolderName()
{
    static quint64 made = 0;
    return QString::number(++made);
}

bool isSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// How a child names what it has inherited at `descriptor`: its own entry in /proc, which leads to the open file itself
/// and to no name. Empty where there is no /proc to check that against.
QString inheritedPath(int descriptor)
{
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(descriptor);
    struct stat held {};
    struct stat through {};
    return ::fstat(descriptor, &held) == 0 && ::stat(path.constData(), &through) == 0 && isSameFile(held, through)
               ? QFile::decodeName(path)
               : QString();
}

/// A file of a list for ffmpeg's concat demuxer, which ends a quoted word at a quote.
QByteArray listEntry(const QString& path)
{
    return "file '" + QFile::encodeName(path).replace("'", R"('\'')") + "'";
}

} // namespace

PinnedInputs::PinnedInputs(const QStringList& sources)
{
    for (const QString& source : sources) {
        if (!source.startsWith('/') || m_held.contains(source)
            || std::ranges::any_of(m_names, [&](const auto& name) { return name.second == source; }))
            continue;
        const EntryAsChosen entry = openEntryAsChosen(QFile::encodeName(source));
        if (entry.passesOthersLink) {
            m_problem = Problem::OthersLink;
            m_problemPath = source;
            return;
        }
        if (entry.descriptor < 0) {
            // A name that is not there yet, as a pattern of pictures, is looked for in its folder as it was chosen.
            const int folder =
                entry.error == ENOENT ? openFolderAsChosen(QFile::encodeName(QFileInfo(source).path())) : -1;
            if (folder >= 0)
                addStandIn(source, folder, true);
            continue;
        }
        struct stat info {};
        if (::fstat(entry.descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
            ::close(entry.descriptor);
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(entry.descriptor);
            m_problem = Problem::NoFile;
            m_problemPath = source;
            return;
        }
        if (!addStandIn(source, entry.descriptor, false).isEmpty())
            m_held << source;
    }
}

PinnedInputs::~PinnedInputs()
{
    for (auto made = m_made.crbegin(); made != m_made.crend(); ++made) {
        const QByteArray path = QFile::encodeName(*made);
        if (::unlink(path.constData()) != 0 && (errno == EISDIR || errno == EPERM))
            ::rmdir(path.constData());
    }
    for (const int descriptor : m_descriptors)
        ::close(descriptor);
}

QString PinnedInputs::addStandIn(const QString& source, int descriptor, bool isFolder)
{
    const QString reach = inheritedPath(descriptor);
    if (!isFolder && !m_folder)
        m_folder = standInFolder();
    if (reach.isEmpty() || (!isFolder && !m_folder->isValid())) {
        ::close(descriptor);
        return {};
    }
    m_descriptors.push_back(descriptor);
    if (isFolder) {
        const QString folderPath = QFileInfo(source).path();
        m_names.emplace_back(reach + '/', folderPath.endsWith('/') ? folderPath : folderPath + '/');
        return reach + '/' + QFileInfo(source).fileName();
    }
    // A folder of its own for each, as two sources may have one name.
    const QString own = m_folder->filePath(freshFolderName());
    if (::mkdir(QFile::encodeName(own).constData(), S_IRWXU) != 0)
        return {};
    m_made << own;
    const QString link = own + '/' + QFileInfo(source).fileName();
    if (::symlink(QFile::encodeName(reach).constData(), QFile::encodeName(link).constData()) != 0)
        return {};
    m_made << link;
    m_names.emplace_back(link, source);
    return link;
}

QString PinnedInputs::standIn(const QString& source) const
{
    for (const auto& [standIn, named] : m_names) {
        if (named == source)
            return standIn;
    }
    for (const auto& [standIn, named] : m_names) {
        if (standIn.endsWith('/') && source.startsWith(named) && !source.sliced(named.size()).contains('/'))
            return standIn + source.sliced(named.size());
    }
    return source;
}

bool PinnedInputs::holds(const QString& source) const
{
    return m_held.contains(source);
}

QString PinnedInputs::listWithStandIns(const QString& list)
{
    QFile file(list);
    if (m_held.isEmpty() || !file.open(QIODevice::ReadOnly))
        return list;
    const QByteArray original = file.readAll();
    QByteArray changed = original;
    for (const QString& source : std::as_const(m_held))
        changed.replace(listEntry(source), listEntry(standIn(source)));
    const QString own = m_folder->filePath(freshFolderName());
    if (changed == original || ::mkdir(QFile::encodeName(own).constData(), S_IRWXU) != 0)
        return list;
    m_made << own;
    const QString copy = own + '/' + QFileInfo(list).fileName();
    QFile written(copy);
    if (!written.open(QIODevice::NewOnly | QIODevice::WriteOnly) || written.write(changed) != changed.size()
        || !written.flush()) {
        written.remove();
        return list;
    }
    m_made << copy;
    m_names.emplace_back(copy, list);
    return copy;
}

QString PinnedInputs::named(QString text) const
{
    for (const auto& [standIn, source] : m_names)
        text.replace(standIn, source);
    return text;
}

QStringList withStandIns(const QStringList& arguments, PinnedInputs& inputs, const QStringList& filterFiles)
{
    QStringList changed = arguments;
    QString format; // what -f says of the next input
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (changed[i] == "-f" && i + 1 < changed.size()) {
            format = changed[++i];
        } else if (changed[i] == "-i" && i + 1 < changed.size()) {
            ++i;
            changed[i] = format == "concat" ? inputs.listWithStandIns(changed[i]) : inputs.standIn(changed[i]);
            format.clear();
        } else {
            for (const QString& file : filterFiles) {
                if (inputs.holds(file))
                    changed[i].replace(escapedForGraph(file), escapedForGraph(inputs.standIn(file)));
            }
        }
    }
    return changed;
}

} // namespace tovicut
