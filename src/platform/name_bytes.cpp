#include "platform/name_bytes.h"

#include "platform/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

namespace tovicut {
namespace {

constexpr char16_t firstStrayByte = 0xDC80;
constexpr char16_t lastStrayByte = 0xDCFF;

bool isStrayByte(QChar character)
{
    return character.unicode() >= firstStrayByte && character.unicode() <= lastStrayByte;
}

/// The length of the UTF-8 sequence at `at`, or 0 when none begins there: a stray byte, a cut sequence, an overlong
/// form, a surrogate or a number beyond Unicode.
qsizetype utf8SequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto lead = static_cast<uchar>(bytes[at]);
    if (lead < 0x80)
        return 1;
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    char32_t number = lead & (0x7F >> length);
    for (qsizetype next = at + 1; next < at + length; ++next) {
        const auto byte = static_cast<uchar>(bytes[next]);
        if ((byte & 0xC0) != 0x80)
            return 0;
        number = (number << 6) | (byte & 0x3F);
    }
    const bool isShortest = length == 2 || (length == 3 && number >= 0x800) || (length == 4 && number >= 0x10000);
    const bool isCharacter = (number < 0xD800 || number > 0xDFFF) && number <= 0x10FFFF;
    return isShortest && isCharacter ? length : 0;
}

QString nameText(const QByteArray& bytes)
{
    QString text;
    qsizetype run = 0; // Where the UTF-8 since the last stray byte begins
    for (qsizetype at = 0; at < bytes.size();) {
        if (const qsizetype length = utf8SequenceAt(bytes, at); length > 0) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(run, at - run));
        text += QChar(char16_t(0xDC00 + static_cast<uchar>(bytes[at])));
        run = ++at;
    }
    return run == 0 ? QString::fromUtf8(bytes) : text + QString::fromUtf8(bytes.sliced(run));
}

constexpr QStringView standInMark = u"/tovicut-names-";

QString runtimeStandInFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + standInMark.toString() + QString::number(::getpid());
}

/// Where the runtime folder cannot be used, the stand-ins of this run live in a folder that it makes in the temporary
/// folder, under a name that nobody can take first. Empty until then.
QString& fallbackStandInFolder()
{
    static QString folder;
    return folder;
}

/// The folder for new stand-ins, made where need be; empty when there can be none.
QString madeStandInFolder()
{
    if (const QString runtime = runtimeStandInFolder(); !runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    QString& fallback = fallbackStandInFolder();
    if (!fallback.isEmpty() && QFileInfo(fallback).absolutePath() == QDir::tempPath() && isPrivateFolder(fallback))
        return fallback;
    QByteArray name =
        QFile::encodeName(QDir::tempPath() + standInMark.toString() + QString::number(::getpid()) + "-XXXXXX");
    fallback = ::mkdtemp(name.data()) ? QFile::decodeName(name) : QString();
    return fallback;
}

/// The folder of this run's stand-ins that `path` lies in, or an empty text.
QString standInFolderOf(const QString& path)
{
    for (const QString& folder : {runtimeStandInFolder(), fallbackStandInFolder()}) {
        if (!folder.isEmpty() && path.startsWith(folder + '/'))
            return folder;
    }
    return {};
}

QByteArray linkTarget(const QByteArray& link)
{
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink(link.constData(), target.data(), target.size());
    return length > 0 && static_cast<size_t>(length) < target.size() ? QByteArray(target.data(), length) : QByteArray();
}

/// The name of a stand-in: the name as it is shown, kept to the 255 bytes of a name by shortening its stem.
QString standInName(const QByteArray& path)
{
    const QString name = QFile::decodeName(path.sliced(path.lastIndexOf('/') + 1));
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot > 0 ? name.sliced(dot) : QString();
    const QString fitted = nameWithinLimit(name.chopped(extension.size()), extension);
    return fitted.size() == extension.size() ? QStringLiteral("file") : fitted;
}

QByteArray absoluteBytes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (path.startsWith('/'))
        return path;
    std::array<char, 4096> folder{};
    return ::getcwd(folder.data(), folder.size()) ? QByteArray(folder.data()) + '/' + path : path;
}

/// Calls `take` with the name of each entry of a folder, `.` and `..` left out, and its kind as the folder tells it
/// (`d_type`, which some file systems leave `DT_UNKNOWN`).
template <typename Take>
void forEachName(const QByteArray& folder, Take take)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            take(name, entry->d_type);
    }
}

QByteArray childOf(const QByteArray& folder, const QByteArray& name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

} // namespace

QString pathFromBytes(const QByteArray& path)
{
    const QString text = nameText(path);
    if (std::ranges::none_of(text, isStrayByte))
        return text;

    // Without a stand-in, the path is what it has always been to Qt: a name that cannot be found, and says so.
    const QByteArray target = absoluteBytes(path);
    const QString folder = madeStandInFolder();
    if (folder.isEmpty())
        return QFile::decodeName(target);
    // One folder for each path, so that two names which are shown alike keep a stand-in each.
    const QString own = folder + '/' + QCryptographicHash::hash(target, QCryptographicHash::Sha256).toHex().left(32);
    const QString link = own + '/' + standInName(target);
    const QByteArray linkBytes = QFile::encodeName(link);
    if ((::mkdir(QFile::encodeName(own).constData(), S_IRWXU) != 0 && errno != EEXIST)
        || (::symlink(target.constData(), linkBytes.constData()) != 0 && linkTarget(linkBytes) != target))
        return QFile::decodeName(target);
    return link;
}

QString pathFromAddress(const QUrl& address)
{
    if (!address.isLocalFile())
        return {};
    const QString path = address.toLocalFile();
    if (!address.host().isEmpty())
        return path;
    const QByteArray bytes = QByteArray::fromPercentEncoding(address.path(QUrl::FullyEncoded).toLatin1());
    return pathFromBytes(bytes);
}

QByteArray bytesOfPath(const QString& path)
{
    // A stand-in is <stand-in folder>/<its own folder>/<link>, and a path may lead on through a stand-in of a folder.
    // Most paths are none, and are told so before the runtime folder is looked up.
    if (!path.contains(standInMark))
        return QFile::encodeName(path);
    const QString folder = standInFolderOf(path) + '/';
    if (folder.size() == 1)
        return QFile::encodeName(path);
    const qsizetype ownEnd = path.indexOf('/', folder.size());
    const qsizetype linkEnd = ownEnd < 0 ? -1 : path.indexOf('/', ownEnd + 1);
    const QString link = linkEnd < 0 ? path : path.first(linkEnd);
    const QByteArray target = ownEnd < 0 ? QByteArray() : linkTarget(QFile::encodeName(link));
    return target.isEmpty() ? QFile::encodeName(path) : target + QFile::encodeName(path.sliced(link.size()));
}

QUrl addressOfPath(const QString& path)
{
    const QByteArray bytes = bytesOfPath(path);
    if (bytes == QFile::encodeName(path))
        return QUrl::fromLocalFile(path);
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}

QString readablePath(const QString& path)
{
    return QFile::decodeName(bytesOfPath(path));
}

QString nameTextOf(const QString& path)
{
    return nameText(bytesOfPath(path));
}

QByteArray bytesOfNameText(const QString& text)
{
    if (std::ranges::none_of(text, isStrayByte))
        return text.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || isStrayByte(text[at])) {
            bytes += QStringView(text).sliced(start, at - start).toUtf8();
            if (at < text.size())
                bytes += static_cast<char>(text[at].unicode() - 0xDC00);
            start = at + 1;
        }
    }
    return bytes;
}

QString pathFromNameText(const QString& text)
{
    return pathFromBytes(bytesOfNameText(text));
}

QString nameWithinLimit(QString name, const QString& ending)
{
    constexpr qsizetype longestName = 255;
    while (!name.isEmpty() && bytesOfNameText(name + ending).size() > longestName)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return name + ending;
}

QString folderOf(const QString& path)
{
    const QByteArray bytes = absoluteBytes(bytesOfPath(path));
    const qsizetype slash = bytes.lastIndexOf('/');
    return pathFromBytes(slash > 0 ? bytes.first(slash) : QByteArray("/"));
}

QStringList entriesOf(const QString& folder)
{
    const QByteArray bytes = bytesOfPath(folder);
    QStringList entries;
    forEachName(bytes, [&](const QByteArray& name, unsigned char kind) {
        const QByteArray entry = childOf(bytes, name);
        struct stat info {};
        if (kind == DT_UNKNOWN && ::lstat(entry.constData(), &info) == 0)
            kind = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
        if (kind == DT_REG || kind == DT_DIR)
            entries << pathFromBytes(entry);
    });
    return entries;
}

bool removeFile(const QString& path)
{
    return ::unlink(bytesOfPath(path).constData()) == 0;
}

void removeStandIns()
{
    for (const QString& own : {runtimeStandInFolder(), std::exchange(fallbackStandInFolder(), {})}) {
        if (own.isEmpty())
            continue;
        const QByteArray folder = QFile::encodeName(own);
        forEachName(folder, [&](const QByteArray& each, unsigned char) {
            const QByteArray ownPath = childOf(folder, each);
            forEachName(ownPath,
                        [&](const QByteArray& link, unsigned char) { ::unlink(childOf(ownPath, link).constData()); });
            ::rmdir(ownPath.constData());
        });
        ::rmdir(folder.constData());
    }
}

} // namespace tovicut
