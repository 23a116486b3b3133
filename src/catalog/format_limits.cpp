#include "catalog/format_limits.h"

namespace tovicut::catalog {

QStringList encodersOfFormats()
{
    // clang-format off
    return {
        "libx264", "libx265", "mpeg1video", "mpeg2video", "mpeg4", "msmpeg4", "dvvideo", "prores", "prores_ks",
        "prores_aw", "dnxhd", "avrp", "r10k", "v210", "v308", "v408", "v410", "y41p", "ayuv", "yuv4", "huffyuv",
        "mjpeg", "jpeg2000", "qtrle", "svq1", "ffv1", "utvideo", "rawvideo", "amv", "libvpx", "libvpx-vp9",
        "libtheora", "dirac", "flv", "flashsv", "flashsv2", "wmv1", "wmv2", "rv10", "rv20", "libxavs", "gif",
        "aac", "libfdk_aac", "libmp3lame", "mp2", "ac3", "eac3", "dca", "alac", "flac", "vorbis", "libvorbis", "speex",
        "adpcm_swf", "wmav1", "wmav2", "ra_144", "pcm_s16le", "pcm_s24le", "pcm_dvd", "pcm_bluray", "s302m",
    };
    // clang-format on
}

} // namespace tovicut::catalog
