#include "platform/pinned_inputs.h"

#include "base/command_words.h"
#include "platform/held_folder.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>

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

/// `text` with each "%%" as the "%" that ffmpeg reads it as: none where it holds any other "%", as a counter.
std::optional<QString> literalOfPattern(const QString& text)
{
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && (i + 1 == text.size() || text[++i] != '%'))
            return std::nullopt;
        literal += text[i];
    }
    return literal;
}

/// The name of picture `number` of `pattern`, as ffmpeg makes it: "%%" is a "%", and the one "%d", or "%Nd", is the
/// number, zeros before it to N characters. None where the pattern has no counter, more than one, or another "%".
std::optional<QString> pictureName(const QString& pattern, int number)
{
    QString name;
    bool hasCounter = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
            continue;
        }
        int width = 0;
        while (++i < pattern.size() && pattern[i].isDigit() && width < 1000)
            width = width * 10 + pattern[i].digitValue();
        if (i == pattern.size())
            return std::nullopt;
        if (pattern[i] == '%') {
            name += '%';
        } else if (pattern[i] == 'd' && !std::exchange(hasCounter, true)) {
            name += QString::asprintf("%0*d", number < 0 ? width + 1 : width, number);
        } else {
            return std::nullopt;
        }
    }
    return hasCounter ? std::optional(name) : std::nullopt;
}

/// Where ffmpeg looks for the first picture of a sequence: from what -start_number says among the options of its
/// input, over as many numbers as -start_number_range says, or its own defaults.
std::pair<int, int> pictureSearchOf(const QStringList& arguments, const QString& source)
{
    int first = 0;
    int range = 5;
    qsizetype optionsFrom = 0;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "-i")
            continue;
        if (arguments[i + 1] == source) {
            for (qsizetype option = optionsFrom; option + 1 < i; ++option) {
                if (arguments[option] == "-start_number")
                    first = arguments[option + 1].toInt();
                else if (arguments[option] == "-start_number_range")
                    range = std::max(arguments[option + 1].toInt(), 1);
            }
            break;
        }
        optionsFrom = i + 2;
    }
    return {first, range};
}

/// Makes room for `count` more open files beside those open now and those that the program's own work needs, raising
/// the limit of this process up to the most that it may have. How many it may hold at most, where that is too few.
std::optional<qint64> lackOfRoomFor(qint64 count)
{
    // Enough for the pipes of the children and the files of the program, which may all be open beside.
    constexpr qint64 kept = 256;
    const qint64 open = QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const auto wanted = static_cast<rlim_t>(open + count + kept);
    if (wanted <= limit.rlim_cur)
        return std::nullopt;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : limit.rlim_max;
    if (wanted <= limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &limit) == 0)
        return std::nullopt;
    return limit.rlim_max == RLIM_INFINITY ? 0 : std::max<qint64>(static_cast<qint64>(limit.rlim_max) - open - kept, 0);
}

/// How a picture is named for the user: a link of this user's own leads to the picture as it was chosen, as the
/// program lays out a sequence with gaps in a folder of its own.
QString shownPicture(int folder, const QString& folderPath, const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    struct stat entry {};
    QByteArray target(4096, '\0');
    if (::fstatat(folder, bytes.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode)
        && entry.st_uid == ::geteuid()) {
        const ssize_t size = ::readlinkat(folder, bytes.constData(), target.data(), static_cast<size_t>(target.size()));
        if (size > 0 && size < target.size() && target.startsWith('/'))
            return QFile::decodeName(target.first(size));
    }
    return folderPath + '/' + name;
}

} // namespace

PinnedInputs::PinnedInputs(const QStringList& sources, const QStringList& arguments)
{
    for (const QString& source : sources) {
        if (!source.startsWith('/') || m_held.contains(source)
            || std::ranges::any_of(m_names, [&](const auto& name) { return name.second == source; }))
            continue;
        const EntryAsChosen entry = openEntryAsChosen(QFile::encodeName(source));
        if (entry.passesOthersLink) {
            refuse(Problem::OthersLink, source);
            return;
        }
        if (entry.descriptor < 0 && entry.error == ENOENT && holdPictures(source, arguments)) {
            if (m_problem != Problem::None)
                return;
            continue;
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
            refuse(Problem::NoFile, source);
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

void PinnedInputs::refuse(Problem problem, const QString& path)
{
    m_problem = problem;
    m_problemPath = path;
}

bool PinnedInputs::holdPictures(const QString& source, const QStringList& arguments)
{
    const qsizetype slash = source.lastIndexOf('/');
    const QString pattern = source.sliced(slash + 1);
    const std::optional<QString> folderPath = literalOfPattern(source.first(std::max<qsizetype>(slash, 1)));
    const auto [searchFrom, searchRange] = pictureSearchOf(arguments, source);
    if (!folderPath || !pictureName(pattern, searchFrom))
        return false;
    const int folder = openFolderAsChosen(QFile::encodeName(*folderPath));
    if (folder < 0) {
        const EntryAsChosen entry = openEntryAsChosen(QFile::encodeName(*folderPath));
        if (entry.descriptor >= 0)
            ::close(entry.descriptor);
        if (entry.passesOthersLink)
            refuse(Problem::OthersLink, source);
        return entry.passesOthersLink;
    }
    const auto nameOf = [&pattern](qint64 number) {
        return number < INT_MIN || number > INT_MAX
                   ? QString()
                   : pictureName(pattern, static_cast<int>(number)).value_or(QString());
    };
    const auto isThere = [folder](const QString& name) {
        struct stat entry {};
        return !name.isEmpty()
               && ::fstatat(folder, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // The pictures that ffmpeg reads: from the first that it finds in its range, up to the last that it finds from
    // there by steps that double, each number between.
    qint64 first = searchFrom;
    while (first < qint64{searchFrom} + searchRange && !isThere(nameOf(first)))
        ++first;
    if (first == qint64{searchFrom} + searchRange) {
        // None is there: ffmpeg says so, of the folder that was chosen.
        addStandIn(source, folder, true);
        return true;
    }
    qint64 last = first;
    for (qint64 step = 1; step < (qint64{1} << 30);) {
        if (isThere(nameOf(last + step))) {
            step *= 2;
            continue;
        }
        if (step == 1)
            break;
        last += step / 2;
        step = 1;
    }
    const qint64 count = last - first + 1;
    if (const std::optional<qint64> most = lackOfRoomFor(count)) {
        // A folder that no one else may write names what it did when it was looked at, where its pictures are no
        // links: ffmpeg reads them by name in it, through what holds it. Elsewhere a name read later might lead to
        // another of the user's files.
        struct stat info {};
        bool isOursAlone =
            ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        for (qint64 number = first; isOursAlone && number <= last; ++number) {
            struct stat entry {};
            isOursAlone =
                ::fstatat(folder, QFile::encodeName(nameOf(number)).constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISLNK(entry.st_mode);
        }
        if (isOursAlone) {
            addStandIn(source, folder, true);
        } else {
            ::close(folder);
            refuse(Problem::TooManyPictures, source);
            m_pictureCount = count;
            m_mostHeld = *most;
        }
        return true;
    }

    if (!m_folder)
        m_folder = standInFolder();
    const QString own = m_folder->isValid() ? m_folder->filePath(freshFolderName()) : QString();
    if (own.isEmpty() || ::mkdir(QFile::encodeName(own).constData(), S_IRWXU) != 0) {
        ::close(folder);
        return false;
    }
    m_made << own;
    for (qint64 number = first; number <= last; ++number) {
        const QString name = nameOf(number);
        const EntryAsChosen entry = openEntryIn(folder, QFile::encodeName(name));
        struct stat info {};
        if (entry.passesOthersLink
            || (entry.descriptor >= 0 && ::fstat(entry.descriptor, &info) == 0 && !S_ISREG(info.st_mode)
                && !S_ISDIR(info.st_mode))) {
            refuse(entry.passesOthersLink ? Problem::OthersLink : Problem::NoFile,
                   shownPicture(folder, *folderPath, name));
            if (entry.descriptor >= 0)
                ::close(entry.descriptor);
            ::close(folder);
            return true;
        }
        // A picture that is gone, or is a folder, is missing for ffmpeg as it was.
        const QString reach =
            entry.descriptor >= 0 && S_ISREG(info.st_mode) ? inheritedPath(entry.descriptor) : QString();
        const QString link = own + '/' + name;
        if (reach.isEmpty()
            || ::symlink(QFile::encodeName(reach).constData(), QFile::encodeName(link).constData()) != 0) {
            if (entry.descriptor >= 0)
                ::close(entry.descriptor);
            continue;
        }
        m_descriptors.push_back(entry.descriptor);
        m_made << link;
    }
    ::close(folder);
    // ffmpeg names the sequence as it was given, and a picture by its path.
    m_names.emplace_back(QString(own).replace('%', "%%") + '/' + pattern, source);
    m_names.emplace_back(own + '/', *folderPath + '/');
    m_held << source;
    return true;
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

QStringView PinnedInputs::partOfStandInAtEnd(QStringView text) const
{
    qsizetype longest = 0;
    for (const auto& [standIn, named] : m_names) {
        for (qsizetype size = std::min(standIn.size() - 1, text.size()); size > longest; --size) {
            if (text.last(size) == QStringView(standIn).first(size)) {
                longest = size;
                break;
            }
        }
    }
    return text.last(longest);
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
