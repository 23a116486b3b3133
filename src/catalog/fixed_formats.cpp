/*
 * Narrows the menus of DV and DNxHD to combinations that the codecs really have. dvFormatOf reads
 * a small fixed table, while the two DNxHD functions turn the record's size, frame rate and pixel
 * format into a key for the measured bitrates of dnxhdBitrates. The record is only read, and a
 * codec or combination without a format gives null, nothing or false.
 */
#include "catalog/fixed_formats.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/format_limits.h"
#include "model/stored_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tovicut::catalog {

bool isDv(const VideoObject& video)
{
    return sameText(video.codec, "DVVIDEO");
}

bool isDnxhd(const VideoObject& video)
{
    return sameText(video.codec, "DNxHD");
}

const DvFormat* dvFormatOf(const VideoObject& video)
{
    // The pixel format goes with the size: the DV entries start as PAL with YUV420p, and a change
    // to ntscSize needs YUV411p. The table is static, so the returned pointer stays valid.
    static const DvFormat formats[] = {
        {palSize, menuOf({palRate}), "YUV420p"},
        {ntscSize, menuOf({filmRate, ntscRate}).on(ntscRate), "YUV411p"},
    };
    for (const DvFormat& format : formats) {
        if (isDv(video) && sameText(video.resolution, format.size))
            return &format;
    }
    return nullptr;
}

std::optional<DnxhdFormat> dnxhdFormatOf(const VideoObject& video, const QString& sourcePixelFormat)
{
    struct Profiles {
        const char* size;
        const char* frameRate;
        QStringList bitrates;
        bool interlaced = false;
    };
    // The profiles that the menu offers for 8 bits. Where a deeper picture has none of them, it offers its own.
    constexpr bool interlaced = true;
    static const Profiles offered[] = {
        {hd1080Size, filmRate, {"36000", "115000", "175000"}},
        {hd1080Size, palRate, {"36000", "120000", "185000"}},
        {hd1080Size, ntscRate, {"145000", "220000"}, interlaced},
        {hd1080Size, "50fps", {"120000", "185000"}},
        {hd1080Size, "59.94fps", {"145000", "220000"}},
        {hd720Size, filmRate, {"60000", "90000"}},
        {hd720Size, palRate, {"60000"}},
        {hd720Size, ntscRate, {"75000", "110000"}},
        {hd720Size, "50fps", {"120000", "180000"}},
        {hd720Size, "59.94fps", {"145000", "220000"}},
    };
    const auto* found = std::ranges::find_if(offered, [&](const Profiles& each) {
        return sameText(video.resolution, each.size) && sameText(video.fps, each.frameRate);
    });
    // This has to come before found is dereferenced, as it may be the end of the table.
    if (!isDnxhd(video) || found == std::end(offered))
        return std::nullopt;

    // ffmpeg gives DNxHD 8 bits in place of a format that it does not take, and to a deeper source its 10 bits.
    const QString size = QString(found->size).section(' ', 0, 0);
    // The keys hold bare values: "59.94fps" becomes "59.94", and a size loses all that follows its
    // first space.
    const QString frameRate = numberText(leadingNumber(found->frameRate));
    QString pixels = video.PixelFormat.trimmed().toLower();
    if (pixels.isEmpty() || sameText(pixels, Stored::Default)) {
        static const QRegularExpression deep(R"(p(9|1[0-6])|p010)", QRegularExpression::CaseInsensitiveOption);
        pixels = deep.match(sourcePixelFormat).hasMatch() ? "yuv422p10le" : "yuv422p";
    }
    QList<int> megabits = dnxhdBitrates(size, frameRate, pixels, found->interlaced, 0);
    // A pixel format without measured rows is looked up again as 8 bits, which is what ffmpeg
    // would encode.
    if (megabits.isEmpty())
        megabits = dnxhdBitrates(size, frameRate, "yuv422p", found->interlaced, 0);
    QStringList measured;
    for (const int each : megabits)
        measured << QString::number(each * 1000);
    QStringList bitrates = found->bitrates;
    // The table counts in megabits, so 120 is compared as "120000". Offered bitrates that were not
    // measured for this depth drop out, and if none is left, the measured ones form the menu.
    bitrates.removeIf([&](const QString& bitrate) { return !measured.contains(bitrate); });
    return DnxhdFormat{menuOf(bitrates.isEmpty() ? measured : bitrates), found->interlaced};
}

bool dnxhdCodesFields(const VideoObject& video)
{
    if (!isDnxhd(video))
        return false;
    const QString size = video.resolution.section(' ', 0, 0);
    const QString frameRate = numberText(leadingNumber(video.fps));
    QList<int> megabits = dnxhdBitrates(size, frameRate, video.PixelFormat.trimmed().toLower(), true, 0);
    if (megabits.isEmpty())
        megabits = dnxhdBitrates(size, frameRate, "yuv422p", true, 0);
    constexpr double kilobitsInMegabit = 1000;
    // A typed 145000 becomes 145 and can match, while 145500 becomes 145.5 and matches no whole
    // number. Without a typed value it is 0.
    const double typed = typedKilobits(video.bitrateManual).value_or(0) / kilobitsInMegabit;
    return std::ranges::any_of(megabits, [typed](int each) { return each == typed; });
}

} // namespace tovicut::catalog
