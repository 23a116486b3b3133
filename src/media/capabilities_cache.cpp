/*
 * Stores the result of checking an executable as one JSON file for each path, and gives it back
 * only while the executable looks the same. Saving writes two objects side by side, the
 * executable's key and the capabilities; loading compares the first with a freshly built key
 * before it converts the second. Two tables of keys and member pointers drive both directions, so
 * writer and reader agree on those names.
 */
#include "media/capabilities_cache.h"

#include "catalog/format_limits.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <tuple>

#include <sys/stat.h>

namespace tovicut {
namespace {

struct Flag {
    const char* key;
    bool FFmpegCapabilities::*flag;
};

// A flag missing from this table is neither written nor restored, and comes back with its default
// value.
constexpr std::array flags{
    Flag{"tooOld", &FFmpegCapabilities::TooOld},         Flag{"libXvid", &FFmpegCapabilities::LibXvid},
    Flag{"libVorbis", &FFmpegCapabilities::LibVorbis},   Flag{"libTheora", &FFmpegCapabilities::LibTheora},
    Flag{"libMp3Lame", &FFmpegCapabilities::LibMp3Lame}, Flag{"libVpx", &FFmpegCapabilities::LibVpx},
    Flag{"libFaac", &FFmpegCapabilities::LibFaac},       Flag{"libVoAacEnc", &FFmpegCapabilities::LibVoAacEnc},
    Flag{"libFdkAac", &FFmpegCapabilities::LibFdkAac},   Flag{"libAss", &FFmpegCapabilities::LibAss},
};

struct NameList {
    const char* key;
    std::optional<QSet<QString>> FFmpegCapabilities::*list;
};

constexpr std::array nameLists{
    NameList{"encoders", &FFmpegCapabilities::encoders},
    NameList{"muxers", &FFmpegCapabilities::muxers},
    NameList{"filters", &FFmpegCapabilities::filters},
};

QString folderOr(const QString& folder)
{
    return folder.isEmpty() ? cacheFolder() : folder;
}

QString fileFor(const QString& path, const QString& folder)
{
    // The digest turns a path of any length, slashes included, into 40 hex digits that can stand
    // in a file name.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folderOr(folder) + "/ffmpeg-" + QString::fromLatin1(hash) + ".json";
}

/// A later version of the program may ask about other encoders, or more of them.
QJsonObject keyOf(const ExecutableFile& executable)
{
    // Compared as a whole, so a difference in any one field discards the record.
    return {{"path", executable.path},
            {"size", executable.size},
            {"modified", executable.modified.toString(Qt::ISODateWithMs)},
            // As text: a JSON number holds no more than 53 bits exactly.
            {"inode", QString::number(executable.inode)},
            {"encodersAsked", catalog::encodersOfFormats().join(' ')},
            // What is kept of each encoder grows: an answer of an earlier form is asked again.
            {"form", 3}};
}

QJsonArray arrayOf(const auto& values)
{
    QJsonArray array;
    for (const auto& value : values)
        array << value;
    return array;
}

// What is no array gives an empty list, and an entry that is no number becomes 0.
QList<int> numbersOf(const QJsonValue& value)
{
    QList<int> numbers;
    for (const QJsonValue& each : value.toArray())
        numbers << each.toInt();
    return numbers;
}

QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& each : value.toArray())
        texts << each.toString();
    return texts;
}

QJsonObject objectOf(const FFmpegCapabilities& capabilities)
{
    QJsonObject object{{"majorVersion", capabilities.majorVersion}};
    for (const Flag& flag : flags)
        object.insert(flag.key, capabilities.*flag.flag);
    for (const NameList& names : nameLists) {
        // An unset list writes no key, and `capabilitiesOf` then leaves it unset; an empty one is
        // written as [] and comes back as an empty set.
        if (const auto& list = capabilities.*names.list)
            object.insert(names.key, arrayOf(QStringList(list->begin(), list->end())));
    }
    QJsonObject encoders;
    for (auto each = capabilities.encoderFormats.cbegin(); each != capabilities.encoderFormats.cend(); ++each) {
        encoders.insert(each.key(), QJsonObject{{"sampleRates", arrayOf(each->sampleRates)},
                                                {"channelCounts", arrayOf(each->channelCounts)},
                                                {"channelLayouts", arrayOf(each->channelLayouts)},
                                                {"pixelFormats", arrayOf(each->pixelFormats)},
                                                {"frameRates", arrayOf(each->frameRates)}});
    }
    object.insert("encoderFormats", encoders);
    return object;
}

FFmpegCapabilities capabilitiesOf(const QJsonObject& object)
{
    // A missing key reads as 0 here and as false for the flags below, not as a failure; records of
    // another form are refused earlier, in `keptCapabilities`.
    FFmpegCapabilities capabilities{.majorVersion = object.value("majorVersion").toInt()};
    for (const Flag& flag : flags)
        capabilities.*flag.flag = object.value(flag.key).toBool();
    for (const NameList& names : nameLists) {
        if (object.contains(names.key)) {
            const QStringList list = textsOf(object.value(names.key));
            capabilities.*names.list = QSet<QString>(list.begin(), list.end());
        }
    }
    const QJsonObject encoders = object.value("encoderFormats").toObject();
    for (auto each = encoders.constBegin(); each != encoders.constEnd(); ++each) {
        const QJsonObject formats = each->toObject();
        // The braces fill the fields by position, so these five must follow the order in which the
        // type declares them; the keys play no part in that.
        capabilities.encoderFormats.insert(
            each.key(), {numbersOf(formats.value("sampleRates")), numbersOf(formats.value("channelCounts")),
                         textsOf(formats.value("channelLayouts")), textsOf(formats.value("pixelFormats")),
                         textsOf(formats.value("frameRates"))});
    }
    return capabilities;
}

} // namespace

ExecutableFile ExecutableFile::at(const QString& path)
{
    const QFileInfo file(path);
    struct stat info {};
    // Both calls follow links, so size, time and inode are those of the target. On failure only
    // the path is filled in and `size` stays -1, which the two functions below take as a file not
    // to look up or record.
    if (!file.exists() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {path};
    return {path, file.size(), file.lastModified(), static_cast<quint64>(info.st_ino)};
}

std::optional<FFmpegCapabilities> keptCapabilities(const ExecutableFile& executable, const QString& folder)
{
    if (executable.size < 0)
        return std::nullopt;
    // Whatever else has its name could block a read for ever, or be replaced by the write.
    const std::optional<QByteArray> bytes = readSmallFile(fileFor(executable.path, folder));
    if (!bytes)
        return std::nullopt;
    // Bytes that do not parse give an empty object, which differs from any key, so a damaged
    // record counts as none.
    const QJsonObject kept = QJsonDocument::fromJson(*bytes).object();
    if (kept.value("executable").toObject() != keyOf(executable))
        return std::nullopt;
    return capabilitiesOf(kept.value("capabilities").toObject());
}

void keepCapabilities(const ExecutableFile& executable, const FFmpegCapabilities& capabilities, const QString& folder)
{
    if (executable.size < 0)
        return;
    const QJsonObject kept{{"executable", keyOf(executable)}, {"capabilities", objectOf(capabilities)}};
    // The outcome is dropped: a caller is not told when the record could not be written, and the
    // loss is only that the check has to be made again.
    std::ignore = writeFileSafely(fileFor(executable.path, folder), QJsonDocument(kept).toJson(QJsonDocument::Compact));
}

} // namespace tovicut
