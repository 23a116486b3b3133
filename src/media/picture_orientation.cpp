#include "media/picture_orientation.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

constexpr int asStored = 1;

/// The first directory of the EXIF data, which holds the orientation, follows its header closely.
constexpr qint64 directoryBytes = 4096;

quint16 number16(const QByteArray& data, qsizetype at, bool bigEndian)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData() + at);
    return bigEndian ? qFromBigEndian<quint16>(bytes) : qFromLittleEndian<quint16>(bytes);
}

quint32 number32(const QByteArray& data, qsizetype at, bool bigEndian)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData() + at);
    return bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
}

/// The orientation entry of the first directory of the TIFF structure that EXIF is.
int orientationInTiff(const QByteArray& tiff)
{
    if (tiff.size() < 8 || (!tiff.startsWith("MM") && !tiff.startsWith("II")))
        return asStored;
    const bool bigEndian = tiff.startsWith("MM");
    const qint64 directory = number32(tiff, 4, bigEndian);
    if (directory + 2 > tiff.size())
        return asStored;
    const int entries = number16(tiff, directory, bigEndian);
    constexpr quint16 orientationTag = 0x0112;
    constexpr qint64 entrySize = 12;
    for (qint64 entry = directory + 2;
         entry + entrySize <= std::min<qint64>(tiff.size(), directory + 2 + entries * entrySize); entry += entrySize) {
        if (number16(tiff, entry, bigEndian) == orientationTag) {
            const int value = number16(tiff, entry + 8, bigEndian);
            return value >= 1 && value <= 8 ? value : asStored;
        }
    }
    return asStored;
}

} // namespace

int exifOrientationOf(const QString& path)
{
    // A picture may lie in a folder that others can write, and a pipe put at its name would hold the open for ever.
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    QFile file;
    if (opened < 0 || ::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (opened >= 0)
            ::close(opened);
        return asStored;
    }
    if (file.read(2) != "\xff\xd8")
        return asStored;

    // Segment by segment up to the picture data, reading only the heads of all but the EXIF one.
    constexpr uchar startOfScan = 0xda;
    constexpr uchar application1 = 0xe1;
    for (QByteArray head = file.read(4); head.size() == 4 && uchar(head[0]) == 0xff; head = file.read(4)) {
        const uchar marker = uchar(head[1]);
        const qint64 length = number16(head, 2, true);
        if (marker == startOfScan || length < 2)
            break;
        if (marker == application1) {
            const QByteArray body = file.read(std::min(length - 2, directoryBytes));
            if (body.startsWith(QByteArray("Exif\0\0", 6)))
                return orientationInTiff(body.mid(6));
            if (!file.seek(file.pos() + length - 2 - body.size()))
                break;
        } else if (!file.seek(file.pos() + length - 2)) {
            break;
        }
    }
    return asStored;
}

} // namespace tovicut
