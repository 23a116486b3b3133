#include "platform/output_staging.h"

#include "platform/made_folders.h"
#include "platform/name_bytes.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace tovicut {
namespace {

QByteArray folderBytesOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.first(slash);
}

QByteArray nameBytesOf(const QByteArray& path)
{
    return path.sliced(path.lastIndexOf('/') + 1);
}

/// A folder of this user's alone, or nothing: `mkdtemp` makes it so, but a file system without owners gives every
/// folder to everyone, and there it would be no better than the output folder itself.
std::optional<QByteArray> makePrivateFolderIn(const QByteArray& folder)
{
    QByteArray name = folder + "/.tovicut-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr)
        return std::nullopt;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::rmdir(name.constData());
        return std::nullopt;
    }
    return name;
}

} // namespace

OutputStaging::OutputStaging(const QStringList& files, const QStringList& prefixes)
{
    QHash<QByteArray, QByteArray> privateFolders;
    const QStringList all = files + prefixes;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const QString& file = all[index];
        const bool isPrefix = index >= files.size();
        if (file.isEmpty() || m_final.contains(file) || m_prefixes.contains(file))
            continue;
        const QByteArray bytes = bytesOfPath(file);
        const QByteArray folder = folderBytesOf(bytes);
        if (!privateFolders.contains(folder)) {
            const auto made = makePrivateFolderIn(folder);
            privateFolders.insert(folder, made.value_or(QByteArray()));
            if (made)
                m_folders.push_back({*made, folder, noteMadeFolder(*made)});
        }
        if (const QByteArray& privateFolder = privateFolders.value(folder); !privateFolder.isEmpty()) {
            const QString staged = pathFromBytes(privateFolder + '/' + nameBytesOf(bytes));
            if (isPrefix) {
                m_prefixes.insert(file, staged);
            } else {
                m_final.insert(file, staged);
                m_staged.insert(staged, file);
            }
        }
    }
}

OutputStaging::~OutputStaging()
{
    removeFolders();
}

OutputStaging::OutputStaging(OutputStaging&& other) noexcept
    : m_folders(std::exchange(other.m_folders, {})),
      m_staged(std::exchange(other.m_staged, {})),
      m_final(std::exchange(other.m_final, {})),
      m_prefixes(std::exchange(other.m_prefixes, {}))
{
}

OutputStaging& OutputStaging::operator=(OutputStaging&& other) noexcept
{
    if (this != &other) {
        removeFolders();
        m_folders = std::exchange(other.m_folders, {});
        m_staged = std::exchange(other.m_staged, {});
        m_final = std::exchange(other.m_final, {});
        m_prefixes = std::exchange(other.m_prefixes, {});
    }
    return *this;
}

void OutputStaging::removeFolders()
{
    for (const Folder& folder : m_folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder.path.toStdString(), ignored);
        releaseMadeFolder(folder.descriptor);
    }
    m_folders.clear();
}

QString OutputStaging::stagedPath(const QString& file) const
{
    return m_final.value(file, file);
}

QStringList OutputStaging::arguments(const QStringList& words) const
{
    // As x265 reads a path among its parameters.
    static const QRegularExpression special(R"(([\\':=]))");
    const auto escaped = [](const QString& path) { return QString(path).replace(special, R"(\\1)"); };

    QStringList staged = words;
    for (QString& word : staged) {
        if (const auto file = m_final.constFind(word); file != m_final.cend()) {
            word = *file;
            continue;
        }
        for (const auto& [prefix, privatePrefix] : m_prefixes.asKeyValueRange()) {
            if (word.startsWith(prefix))
                word = privatePrefix + word.sliced(prefix.size());
            else
                word.replace(escaped(prefix), escaped(privatePrefix));
        }
    }
    return staged;
}

QString OutputStaging::place(const QString& stagedFile)
{
    const auto found = m_staged.constFind(stagedFile);
    if (found == m_staged.cend())
        return stagedFile;
    // The rename replaces the entry itself: a link that someone has put at the name is replaced, not followed.
    if (::rename(bytesOfPath(stagedFile).constData(), bytesOfPath(*found).constData()) != 0)
        return {};
    return *found;
}

QStringList OutputStaging::placeRemaining()
{
    QStringList placed;
    for (const QString& staged : m_staged.keys()) {
        struct stat entry {};
        if (::lstat(bytesOfPath(staged).constData(), &entry) == 0)
            placed << place(staged);
    }
    placed.removeAll(QString());
    return placed;
}

QStringList OutputStaging::placeAll()
{
    QStringList placed;
    for (const Folder& folder : m_folders) {
        DIR* entries = ::opendir(folder.path.constData());
        if (entries == nullptr)
            continue;
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const QByteArray target = folder.outputFolder + '/' + name;
            if (::rename((folder.path + '/' + name).constData(), target.constData()) == 0)
                placed << pathFromBytes(target);
        }
        ::closedir(entries);
    }
    return placed;
}

QByteArrayList OutputStaging::folders() const
{
    QByteArrayList paths;
    for (const Folder& folder : m_folders)
        paths << folder.path;
    return paths;
}

} // namespace tovicut
