#include "commandline/state/target_type.h"

#include "base/text.h"

#include <algorithm>
#include <iterator>

namespace tovicut {
namespace {

struct Kind {
    const char* name; ///< Behind the television standard: "pal-dvd"
    int width;
    int palHeight;
    int ntscHeight; ///< Also of "film-", NTSC's rate of cinema
    const char* extension;
    const char* videoEncoder;
    const char* audioEncoder;
    const char* muxer;
    const char* sound;
};

// The sound as ffmpeg's targets set it. Only VCD and DV choose the channels.
constexpr Kind kinds[] = {
    {"vcd", 352, 288, 240, ".mpg", "mpeg1video", "mp2", "vcd", "MP2  224kbs  44100 HZ  Stereo"},
    {"svcd", 480, 576, 480, ".mpg", "mpeg2video", "mp2", "svcd", "MP2  224kbs  44100 HZ"},
    {"dvd", 720, 576, 480, ".mpg", "mpeg2video", "ac3", "dvd", "AC3  448kbs  48000 HZ"},
    {"dv", 720, 576, 480, ".dv", "dvvideo", "pcm_s16le", "dv", "PCM  48000 HZ  Stereo"},
    {"dv50", 720, 576, 480, ".dv", "dvvideo", "pcm_s16le", "dv", "PCM  48000 HZ  Stereo"},
};

} // namespace

std::optional<Target> targetOf(const JobSettings& job)
{
    // The menu's rows are a television standard and a kind: "PAL-DVD". A text without "-" is none.
    const QString target = job.EncodeGeneralObject.EncodeOption_TargetType.toLower();
    if (!target.contains('-'))
        return std::nullopt;
    const QString kind = target.section('-', 1);
    const auto* found = std::ranges::find_if(kinds, [&](const Kind& each) { return kind == each.name; });
    if (found == std::end(kinds))
        return std::nullopt;
    return Target{.name = target,
                  .extension = found->extension,
                  .videoEncoder = found->videoEncoder,
                  .audioEncoder = found->audioEncoder,
                  .muxer = found->muxer,
                  .sound = found->sound,
                  .frame = QSize(found->width, target.startsWith("pal") ? found->palHeight : found->ntscHeight),
                  .showsWide = kind != "vcd",
                  .ownsCodecs = !sameText(job.EncodeContainer, "VOB")};
}

std::optional<Target> ownTargetOf(const JobSettings& job)
{
    std::optional<Target> target = targetOf(job);
    return target && target->ownsCodecs ? target : std::nullopt;
}

} // namespace tovicut
