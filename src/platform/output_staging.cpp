/*
 * Maps each output path to a staged path in a private folder inside its output folder, and renames
 * finished files from there into place. The constructor makes the folders and fills the tables;
 * arguments() then rewrites a program's words by them, and open() must come before place(), which
 * moves the file away. placeAll() goes by what the folders hold and not by the tables, so it also
 * finds files that a program named after a prefix. A path that is not in the tables passes through
 * unchanged.
 */
#include "platform/output_staging.h"

#include "platform/name_bytes.h"

#include <QRegularExpression>

#include <fcntl.h>

#include <optional>
#include <utility>

namespace tovicut {
namespace {

QByteArray folderBytesOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // For /clip.mp4 the slash is at 0, and first(0) would be empty instead of the root.
    return slash <= 0 ? QByteArray("/") : path.first(slash);
}

QByteArray nameBytesOf(const QByteArray& path)
{
    return path.sliced(path.lastIndexOf('/') + 1);
}

} // namespace

OutputStaging::OutputStaging(const QStringList& files, const QStringList& prefixes)
{
    // Which of the private folders stands in each output folder; none where it could not be made.
    QHash<QByteArray, std::optional<std::size_t>> privateFolders;
    const QStringList all = files + prefixes;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const QString& file = all[index];
        const bool isPrefix = index >= files.size();
        // A path given twice, or both as a file and as a prefix, keeps the entry that it got
        // first.
        if (file.isEmpty() || m_final.contains(file) || m_prefixes.contains(file))
            continue;
        const QByteArray bytes = bytesOfPath(file);
        const QByteArray folder = folderBytesOf(bytes);
        if (!privateFolders.contains(folder)) {
            HeldFolder made(folder, ".tovicut-");
            if (!made.problem().isEmpty() && m_problem.isEmpty())
                m_problem = made.problem();
            // The size before push_back is the index that the new folder gets, and an index stays
            // right when the vector grows and moves its elements. A folder that failed is noted as
            // nullopt, so that the next file in it does not try again.
            privateFolders.insert(folder, made.isValid() ? std::optional(m_folders.size()) : std::nullopt);
            if (made.isValid())
                m_folders.push_back(std::move(made));
        }
        if (const std::optional<std::size_t> privateFolder = privateFolders.value(folder)) {
            const QByteArray name = nameBytesOf(bytes);
            const QString staged = pathFromBytes(m_folders[*privateFolder].pathOf(name));
            if (isPrefix) {
                m_prefixes.insert(file, staged);
            } else {
                m_final.insert(file, staged);
                m_staged.insert(staged, {file, *privateFolder, name});
            }
        }
    }
}

QString OutputStaging::stagedPath(const QString& file) const
{
    return m_final.value(file, file);
}

QStringList OutputStaging::arguments(const QStringList& words) const
{
    // As x265 reads a path among its parameters.
    static const QRegularExpression special(R"(([\\':=]))");
    // Puts a backslash before each special character: /a:b/log becomes /a\:b/log.
    const auto escaped = [](const QString& path) { return QString(path).replace(special, R"(\\1)"); };

    QStringList staged = words;
    for (QString& word : staged) {
        if (const auto file = m_final.constFind(word); file != m_final.cend()) {
            word = *file;
            continue;
        }
        for (const auto& [prefix, privatePrefix] : m_prefixes.asKeyValueRange()) {
            // The ending that the program or the caller added is kept: with the prefix /v/log, the
            // word /v/log-0 becomes the private prefix followed by -0. Other words are searched
            // for the escaped prefix, which may stand anywhere in them.
            if (word.startsWith(prefix))
                word = privatePrefix + word.sliced(prefix.size());
            else
                word.replace(escaped(prefix), escaped(privatePrefix));
        }
    }
    return staged;
}

QString OutputStaging::finalPath(const QString& stagedFile) const
{
    const auto found = m_staged.constFind(stagedFile);
    return found == m_staged.cend() ? stagedFile : found->finalPath;
}

OpenedFile OutputStaging::open(const QString& stagedFile) const
{
    const auto found = m_staged.constFind(stagedFile);
    if (found == m_staged.cend())
        return OpenedFile::regular(AT_FDCWD, bytesOfPath(stagedFile));
    return m_folders[found->folder].openFile(found->name);
}

QString OutputStaging::place(const QString& stagedFile)
{
    const auto found = m_staged.constFind(stagedFile);
    if (found == m_staged.cend())
        return stagedFile;
    // The rename replaces the entry itself: a link that someone has put at the name is replaced, not followed.
    return m_folders[found->folder].moveOut(found->name, found->name) ? found->finalPath : QString();
}

QStringList OutputStaging::placeRemaining()
{
    QStringList placed;
    for (const auto& [staged, file] : m_staged.asKeyValueRange()) {
        // Passes over files that were never written and those that place() has already moved out.
        if (m_folders[file.folder].holds(file.name))
            placed << place(staged);
    }
    // An empty path stands for a rename that failed.
    placed.removeAll(QString());
    return placed;
}

QStringList OutputStaging::placeAll()
{
    QStringList placed;
    for (const HeldFolder& folder : m_folders) {
        // The private folder lies directly in the output folder, so its parent is where the files
        // go.
        const QByteArray outputFolder = folderBytesOf(folder.path());
        for (const QByteArray& name : folder.names()) {
            if (folder.moveOut(name, name))
                placed << pathFromBytes(outputFolder + '/' + name);
        }
    }
    return placed;
}

QByteArrayList OutputStaging::folders() const
{
    QByteArrayList paths;
    for (const HeldFolder& folder : m_folders)
        paths << folder.path();
    return paths;
}

} // namespace tovicut
