#include "catalog/fixed_formats.h"

#include "base/text.h"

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

const DnxhdFormat* dnxhdFormatOf(const VideoObject& video)
{
    constexpr bool interlaced = true;
    static const DnxhdFormat formats[] = {
        {hd1080Size, filmRate, menuOf({"36000", "115000", "175000"})},
        {hd1080Size, palRate, menuOf({"36000", "120000", "185000"})},
        {hd1080Size, ntscRate, menuOf({"145000", "220000"}), interlaced},
        {hd1080Size, "50fps", menuOf({"120000", "185000"})},
        {hd1080Size, "59.94fps", menuOf({"145000", "220000"})},
        {hd720Size, filmRate, menuOf({"60000", "90000"})},
        {hd720Size, palRate, menuOf({"60000"})},
        {hd720Size, ntscRate, menuOf({"75000", "110000"})},
        {hd720Size, "50fps", menuOf({"120000", "180000"})},
        {hd720Size, "59.94fps", menuOf({"145000", "220000"})},
    };
    for (const DnxhdFormat& format : formats) {
        if (isDnxhd(video) && sameText(video.resolution, format.size) && sameText(video.fps, format.frameRate))
            return &format;
    }
    return nullptr;
}

} // namespace tovicut::catalog
